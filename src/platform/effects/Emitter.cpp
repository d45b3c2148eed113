#include "platform/effects/Emitter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/EngineLocal.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Random.h"

namespace {

constexpr float kGravity = 9.81f;
// Shorter cycles would spin the loop many times a frame; a cycle this short
// is a data slip, not an effect.
constexpr float kMinimumCycleSeconds = 0.05f;
constexpr float kMinimumLifetimeSeconds = 0.001f;

}  // namespace

void Emitter::Prepare() {
  if (maxParticles < 0) {
    Log::Warning("Emitter on '" + entity().name() + "': maxParticles " + std::to_string(maxParticles) +
                 " is negative; it emits nothing");
    maxParticles = 0;
  }
  if (capacity() != maxParticles) {
    particles_.resize(static_cast<size_t>(maxParticles));
    motion_.resize(static_cast<size_t>(maxParticles));
    particles_.shrink_to_fit();
    motion_.shrink_to_fit();
    count_ = std::min(count_, maxParticles);
  }
  if (durationSeconds < kMinimumCycleSeconds) {
    Log::Warning("Emitter on '" + entity().name() + "': durationSeconds " + std::to_string(durationSeconds) +
                 " is too short; using " + std::to_string(kMinimumCycleSeconds));
    durationSeconds = kMinimumCycleSeconds;
  }
  std::sort(colourOverLife.begin(), colourOverLife.end(),
            [](const ColourKey& a, const ColourKey& b) { return a.time < b.time; });
  // A seed given in set-up wins; without one, the first Prepare draws one.
  if (randomSeed != 0 ? randomSeed != seed_ : seed_ == 0) {
    seed_ = randomSeed != 0 ? randomSeed : Random::NextUInt();
    if (seed_ == 0) seed_ = 0x6D2B79F5u;  // xorshift must not start at 0
    rng_ = seed_;
  }
}

void Emitter::Awake() { Prepare(); }

void Emitter::Start() { Prepare(); }

namespace {

// The enabled emitters of each engine.
EngineLocal<std::vector<Emitter*>> enabledEmitters;

// Made with room to spare (a level plays about 90 at once), so that showing a pooled
// entity in the middle of a run never grows it.
std::vector<Emitter*>& EnabledIn(const Behaviour& b) {
  std::vector<Emitter*>& list = enabledEmitters.in(b.entity().engine());
  if (list.capacity() == 0) list.reserve(256);
  return list;
}

}  // namespace

const std::vector<Emitter*>& Emitter::all() { return enabledEmitters.value(); }

void Emitter::OnEnable() {
  EnabledIn(*this).push_back(this);
  if (playOnAwake) PlaySelf();
}

void Emitter::OnDisable() {
  std::erase(EnabledIn(*this), this);
  StopSelf(StopMode::StopEmittingAndClear);
}

template <class Fn>
void Emitter::ForEachDescendant(bool activeOnly, Fn&& fn) {
  // Walks the tree in place: Stop runs every frame for a weapon that may not
  // fire, so gathering the emitters into a list would allocate.
  struct Walk {
    static void Down(Node& node, bool activeOnly, Fn& fn) {
      for (Node* child : node.children()) {
        Entity& e = child->entity();
        if (activeOnly && !e.activeInHierarchy()) continue;
        for (const auto& b : e.behaviours())
          if (auto* emitter = dynamic_cast<Emitter*>(b.get()); emitter != nullptr && emitter->alive()) fn(*emitter);
        Down(*child, activeOnly, fn);
      }
    }
  };
  Walk::Down(node(), activeOnly, fn);
}

void Emitter::Play(bool withChildren) {
  PlaySelf();
  if (withChildren) ForEachDescendant(true, [](Emitter& e) { e.PlaySelf(); });
}

void Emitter::PlaySelf() {
  if (looping && playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
}

void Emitter::Stop(bool withChildren, StopMode mode) {
  StopSelf(mode);
  if (withChildren) ForEachDescendant(false, [mode](Emitter& e) { e.StopSelf(mode); });
}

void Emitter::StopSelf(StopMode mode) {
  playing_ = false;
  emitting_ = false;
  if (mode == StopMode::StopEmittingAndClear) count_ = 0;
}

void Emitter::Clear(bool withChildren) {
  count_ = 0;
  if (withChildren) ForEachDescendant(false, [](Emitter& e) { e.count_ = 0; });
}

void Emitter::Emit(int count) {
  if (count > 0) Spawn(count);
}

void Emitter::LateUpdate() {
  Simulate(Time::deltaTime());
}

void Emitter::Simulate(float dt) {
  // Age and move what is alive; a dead particle takes the last one's slot.
  const float fall = -kGravity * gravityModifier * dt;
  for (int i = 0; i < count_;) {
    Motion& m = motion_[static_cast<size_t>(i)];
    Particle& p = particles_[static_cast<size_t>(i)];
    m.age += dt;
    if (m.age >= m.lifetime) {
      --count_;
      p = particles_[static_cast<size_t>(count_)];
      m = motion_[static_cast<size_t>(count_)];
      continue;
    }
    m.velocity.y += fall;
    p.position += m.velocity * dt;
    float life = m.age / m.lifetime;
    p.size = m.startSize * SizeFactorAt(life);
    p.colour = startColour * ColourAt(life);
    ++i;
  }

  // Emit for this frame's share of the cycle, across cycle ends if need be.
  float remaining = dt;
  while (emitting_ && remaining > 0.0f) {
    float left = durationSeconds - time_;
    bool reachesEnd = remaining >= left;
    float seconds = reachesEnd ? left : remaining;
    EmitOver(time_, reachesEnd ? durationSeconds : time_ + seconds, seconds);
    remaining -= seconds;
    if (!reachesEnd) {
      time_ += seconds;
    } else if (looping) {
      time_ = 0.0f;
    } else {
      time_ = durationSeconds;
      emitting_ = false;
    }
  }

  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void Emitter::EmitOver(float cycleFrom, float cycleTo, float seconds) {
  rateCarry_ += std::max(ratePerSecond, 0.0f) * seconds;
  int due = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(due);
  for (const Burst& b : bursts)
    if (b.timeSeconds >= cycleFrom && b.timeSeconds < cycleTo) due += std::max(b.count, 0);
  if (due > 0) Spawn(due);
}

void Emitter::Spawn(int count) {
  const int room = capacity() - count_;
  if (count > room) count = room;
  if (count <= 0) return;
  const Vec3 origin = node().position();
  const Quat rotation = node().rotation();
  const float coneCos = std::cos(Mathf::Clamp(coneAngleDegrees, 0.0f, 180.0f) * Mathf::Deg2Rad);
  for (int n = 0; n < count; ++n) {
    Vec3 offset, direction;
    switch (shape) {
      case Shape::Point:
        direction = RandomDirection();
        break;
      case Shape::Sphere:
        direction = RandomDirection();
        offset = direction * (radius * std::cbrt(Random01()));
        break;
      case Shape::Cone: {
        // A uniform point of the base disc, and a uniform direction of the cap
        // within the cone's half-angle around +z.
        float around = Random01() * 2.0f * Mathf::PI;
        float out = radius * std::sqrt(Random01());
        offset = Vec3(out * std::cos(around), out * std::sin(around), 0.0f);
        float cosTheta = 1.0f - Random01() * (1.0f - coneCos);
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float spin = Random01() * 2.0f * Mathf::PI;
        direction = Vec3(sinTheta * std::cos(spin), sinTheta * std::sin(spin), cosTheta);
        break;
      }
    }
    Motion& m = motion_[static_cast<size_t>(count_)];
    Particle& p = particles_[static_cast<size_t>(count_)];
    m.age = 0.0f;
    m.lifetime = std::max(RandomRange(lifetimeMinSeconds, lifetimeMaxSeconds), kMinimumLifetimeSeconds);
    m.velocity = rotation * direction * RandomRange(speedMin, speedMax);
    m.startSize = RandomRange(sizeMin, sizeMax);
    p.position = origin + rotation * offset;
    p.size = m.startSize * SizeFactorAt(0.0f);
    p.colour = startColour * ColourAt(0.0f);
    ++count_;
  }
}

Rgba Emitter::ColourAt(float life) const {
  if (colourOverLife.empty()) return Rgba::white();
  if (life <= colourOverLife.front().time) return colourOverLife.front().colour;
  for (size_t i = 1; i < colourOverLife.size(); ++i) {
    const ColourKey& b = colourOverLife[i];
    if (life < b.time) {
      const ColourKey& a = colourOverLife[i - 1];
      return Rgba::Lerp(a.colour, b.colour, (life - a.time) / (b.time - a.time));
    }
  }
  return colourOverLife.back().colour;
}

float Emitter::SizeFactorAt(float life) const {
  return sizeOverLife.keys().empty() ? 1.0f : sizeOverLife.Evaluate(life);
}

uint32_t Emitter::NextRandom() {
  // xorshift32: this emitter's own sequence, so effects never shift the
  // gameplay draws from Random.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return rng_;
}

float Emitter::Random01() { return static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f); }

float Emitter::RandomRange(float lo, float hi) { return lo + (hi - lo) * Random01(); }

Vec3 Emitter::RandomDirection() {
  float z = 2.0f * Random01() - 1.0f;
  float around = Random01() * 2.0f * Mathf::PI;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(around), r * std::sin(around), z};
}
