/*
 * Plays effects from emitters made in advance, one pool per table entry. A request finds the entry
 * for its kind, takes the next emitter in turn, moves it and plays it; if either lookup gives
 * null, the request is dropped silently.
 */
#include "combat/ParticleManager.h"

#include <string>

#include "platform/core/Node.h"
#include "platform/core/PoolFill.h"
#include "platform/effects/Emitter.h"

void ParticleManager::ParticleClass::Init(Node& parent) {
  // A negative count is taken as 0, since the cast would turn it into a huge size.
  particles.reserve(particles.size() + static_cast<size_t>(poolCount > 0 ? poolCount : 0));
  const std::string without = "the effect " + name + " never plays";
  FillFromTemplate<Emitter>(parent, particleTemplate, poolCount, {"ParticleManager", "Emitter", without},
                            [this](Emitter& emitter) { particles.push_back(&emitter); });
}

Emitter* ParticleManager::ParticleClass::GetParticle() {
  // An empty pool (a template without an emitter, a count of 0) plays nothing
  // rather than indexing past its end.
  if (particles.empty()) return nullptr;
  // The index is wrapped right after each use, so it is in range here as long as the list does not
  // shrink. Three emitters go out as 0, 1, 2, 0.
  Emitter* e = particles[static_cast<size_t>(i)];
  i += 1;
  if (i >= static_cast<int32_t>(particles.size())) i = 0;
  return e;
}

void ParticleManager::Awake() { scr.Set(*this); }

void ParticleManager::Start() {
  for (ParticleClass& c : particleClasses) c.Init(node());
}

// The first entry of a kind wins; a second entry with the same kind gets no requests.
ParticleManager::ParticleClass* ParticleManager::GetParticleClass(ParticleType particleType) {
  for (ParticleClass& c : particleClasses)
    if (c.particleType == particleType) return &c;
  return nullptr;
}

void ParticleManager::PlayParticle(ParticleType particleType, Vec3 worldPosition) {
  ParticleClass* c = GetParticleClass(particleType);
  Emitter* e = c != nullptr ? c->GetParticle() : nullptr;
  if (e == nullptr) return;
  e->node().SetPosition(worldPosition);
  e->Play();
}

void ParticleManager::PlayParticle(ParticleType particleType, Vec3 worldPosition, Quat worldRotation) {
  ParticleClass* c = GetParticleClass(particleType);
  Emitter* e = c != nullptr ? c->GetParticle() : nullptr;
  if (e == nullptr) return;
  e->node().SetPosition(worldPosition);
  // The overload without a rotation leaves the emitter turned as it was, which may be the rotation
  // set here earlier.
  e->node().SetRotation(worldRotation);
  e->Play();
}

void ParticleManager::Play(ParticleType particleType, Vec3 worldPosition) {
  if (ParticleManager* pool = scr.get()) pool->PlayParticle(particleType, worldPosition);
}
