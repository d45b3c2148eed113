#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

// A particle emitter simulated on the CPU in world space. Particles leave the
// emitter's node from a shape, fly at their start speed under an optional share
// of gravity, change size and colour over their life and die at its end; they
// stay where they are in the world when the emitter moves.
//
// Cycle: Play starts a cycle of durationSeconds; during it the emitter emits
// ratePerSecond particles and fires its bursts at their times. A looping
// emitter starts the next cycle at once; a one-shot stops emitting at the end
// of its cycle and stays playing until its last particle has died. Stop ends
// emission and playing at once; particles already alive finish their lives
// unless the stop asks to clear them.
//
// Capacity: the particle buffer holds maxParticles. It is made when the emitter
// wakes and fitted again in Start (so set-up done right after Add on a live
// entity still counts); nothing is allocated after that. When the buffer is
// full, particles that should be born are not (emission goes on as slots free up).
//
// Hooks: OnEnable plays it when playOnAwake is set. LateUpdate ages, moves and
// kills particles by the frame's game time, then emits for that time, so a
// Play called in an Update shows its first burst in the same frame. OnDisable
// (a hidden entity) stops it and clears its particles.
//
// The renderer reads particles(): the live particles, packed, in no particular
// order, with world position, size (diameter in world units) and colour of
// this frame. A disabled or inactive emitter holds none.
class Emitter : public Behaviour {
 public:
  enum class Shape {
    Point,   // from the node's position, in every direction
    Sphere,  // from inside a ball of `radius`, outward
    Cone,    // from a disc of `radius` facing the node's forward axis, within `coneAngleDegrees` of it
  };
  enum class StopMode { StopEmitting, StopEmittingAndClear };

  struct Burst {
    float timeSeconds = 0.0f;  // into the cycle; at or past durationSeconds it never fires
    int count = 0;
  };
  // A colour over a particle's life: time is its age as a fraction of its lifetime (0..1).
  struct ColourKey {
    float time = 0.0f;
    Rgba colour;
  };
  // What the renderer draws.
  struct Particle {
    Vec3 position;
    float size = 0.0f;
    Rgba colour;
  };

  // Set-up, as an effect template would set it. maxParticles, randomSeed and
  // the order of colourOverLife are taken when the emitter wakes and again in
  // Start; the rest may change at any time.
  int maxParticles = 100;
  float durationSeconds = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float ratePerSecond = 10.0f;
  std::vector<Burst> bursts;
  float lifetimeMinSeconds = 5.0f;
  float lifetimeMaxSeconds = 5.0f;
  float speedMin = 5.0f;
  float speedMax = 5.0f;
  float sizeMin = 1.0f;
  float sizeMax = 1.0f;
  KeyCurve sizeOverLife;               // multiplies the start size; no keys means 1
  Rgba startColour = Rgba::white();
  std::vector<ColourKey> colourOverLife;  // multiplies the start colour; none means white
  float gravityModifier = 0.0f;        // share of 9.81 m/s² pulling down (world -y)
  Shape shape = Shape::Cone;
  float radius = 1.0f;
  float coneAngleDegrees = 25.0f;
  // Seed of this emitter's own random sequence; 0 draws one from Random when
  // it wakes, so a seeded game replays its effects too.
  uint32_t randomSeed = 0;

  // Starts a cycle: a one-shot restarts from the beginning at every call, a
  // looping emitter that is already playing is left as it is. With children,
  // the emitters on active descendant entities follow the same rule.
  void Play(bool withChildren = true);
  // Ends emission now; with children, on every descendant emitter too.
  void Stop(bool withChildren = true, StopMode mode = StopMode::StopEmitting);
  // Removes every live particle (emission is not touched).
  void Clear(bool withChildren = true);
  // Emits count particles now, whether playing or not (as far as the buffer allows).
  void Emit(int count);

  // From Play until Stop, or until a one-shot has finished emitting and its
  // last particle has died.
  bool isPlaying() const { return playing_; }
  // Playing and within its cycle.
  bool isEmitting() const { return emitting_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  std::span<const Particle> particles() const { return {particles_.data(), static_cast<size_t>(count_)}; }
  int particleCount() const { return count_; }
  int capacity() const { return static_cast<int>(particles_.size()); }

  // Every enabled emitter on an active entity of the current engine, in enable
  // order (what the renderer walks).
  static const std::vector<Emitter*>& all();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Per-particle state the renderer does not need, parallel to particles_.
  struct Motion {
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
  };

  void Prepare();
  void PlaySelf();
  void StopSelf(StopMode mode);
  template <class Fn>
  void ForEachDescendant(bool activeOnly, Fn&& fn);
  void Simulate(float dt);
  void EmitOver(float cycleFrom, float cycleTo, float seconds);
  void Spawn(int count);
  Rgba ColourAt(float lifeFraction) const;
  float SizeFactorAt(float lifeFraction) const;
  uint32_t NextRandom();
  float Random01();
  float RandomRange(float lo, float hi);
  Vec3 RandomDirection();

  std::vector<Particle> particles_;
  std::vector<Motion> motion_;
  int count_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
  uint32_t seed_ = 0;  // the seed rng_ started from; 0 before the first Prepare
  uint32_t rng_ = 1;
};
