#include "combat/DamageEffect.h"
#include "combat/ParticleManager.h"
#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "platform/effects/Emitter.h"

namespace registry {

namespace {

FieldTable<ParticleManager> ParticleManagerFields() {
  using P = ParticleManager::ParticleType;
  using C = ParticleManager::ParticleClass;
  static const FieldTable<C> kind =
      FieldTable<C>()
          .Add("name", &C::name, Read::Text(kName))
          .Add("particleType", &C::particleType,
               Read::Choice<P>({{"CarUpgrade", P::CarUpgrade}, {"CarExplosion", P::CarExplosion}, {"Heal", P::Heal},
                                {"Barrel", P::Barrel}, {"Barrier", P::Barrier}, {"Cone", P::Cone}}))
          .Add("particleTemplate", &C::particleTemplate, Read::TemplateName())
          .Add("poolCount", &C::poolCount, Read::Integer(0, 1000));
  return FieldTable<ParticleManager>().Add("particleClasses", &ParticleManager::particleClasses,
                                           Read::ListOf(Read::RecordOf(kind), 16));
}

// A stage names the emitters it plays by their paths in the tree:
// {"percent": 0.6, "particles": ["Damage/Smoke"], "stopPrevious": false}.
FieldTable<DamageEffect> DamageEffectFields() {
  using S = DamageEffect::EffectSpecs;
  static const FieldTable<S> stage = FieldTable<S>()
                                         .Add("percent", &S::percent, Read::Number(0, 1))
                                         .Add("particles", &S::particles, Read::ListOf(Read::ComponentAt<Emitter>(), 16))
                                         .Add("stopPrevious", &S::stopPrevious, Read::Bool());
  return FieldTable<DamageEffect>().Add("effectList", &DamageEffect::effectList, Read::ListOf(Read::RecordOf(stage), 16));
}

}  // namespace

// The particle pool, damage stages, obstacles and health packs: one line per
// behaviour, with the fields a template may set.
void AddEffectsObstaclesAndPacks(ComponentRegistry& r) {
  r.Add<ParticleManager>("ParticleManager", ParticleManagerFields())
      .Add<DamageEffect>("DamageEffect", DamageEffectFields());
}

}  // namespace registry
