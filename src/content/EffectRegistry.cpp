/*
 * Tells the component registry how the particle pool, damage stages, obstacles and health packs
 * are filled from data files. Each table function pairs a name in the file with a member and a
 * reader that checks the value, and the one public function hands the finished tables over. Two
 * kinds of field are filled later than the rest: template names wait for
 * DataSession::ResolveTemplates, and paths into the tree are bound once there is a root entity.
 */
#include "combat/Breakable.h"
#include "combat/CollectableManager.h"
#include "combat/DamageEffect.h"
#include "combat/HealthPack.h"
#include "combat/Obstacle.h"
#include "combat/ObstacleManager.h"
#include "combat/ParticleManager.h"
#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "platform/effects/Emitter.h"

namespace registry {

namespace {

// Each particle class names a template and says how many to pool. CountsCopies passes that number
// on, so a class with a poolCount of 20 counts as 20 entities made from its template.
FieldTable<ParticleManager> ParticleManagerFields() {
  using P = ParticleManager::ParticleType;
  using C = ParticleManager::ParticleClass;
  // Built on the first call and kept until the program ends, so whatever RecordOf holds of it
  // stays valid after this function returns. The lower bound of 0 on poolCount also serves the
  // cast: a -1 would become a huge uint64_t.
  static const FieldTable<C> kind =
      FieldTable<C>()
          .Add("name", &C::name, Read::Text(kName))
          .Add("particleType", &C::particleType,
               Read::Choice<P>({{"CarUpgrade", P::CarUpgrade}, {"CarExplosion", P::CarExplosion}, {"Heal", P::Heal},
                                {"Barrel", P::Barrel}, {"Barrier", P::Barrier}, {"Cone", P::Cone}}))
          .Add("particleTemplate", &C::particleTemplate, Read::TemplateName())
          .Add("poolCount", &C::poolCount, Read::Integer(0, 1000))
          .CountsCopies([](const C& c) { return static_cast<uint64_t>(c.poolCount); });
  return FieldTable<ParticleManager>().Add("particleClasses", &ParticleManager::particleClasses,
                                           Read::ListOf(Read::RecordOf(kind), 16));
}

// A stage names the emitters it plays by their paths in the tree:
// {"percent": 0.6, "particles": ["Damage/Smoke"], "stopPrevious": false}.
FieldTable<DamageEffect> DamageEffectFields() {
  using S = DamageEffect::EffectSpecs;
  // The emitters are references into the tree, so they are found through the binds, not while the
  // value is read. percent is a fraction: 0.6 is accepted and 60 is out of range.
  static const FieldTable<S> stage = FieldTable<S>()
                                         .Add("percent", &S::percent, Read::Number(0, 1))
                                         .Add("particles", &S::particles, Read::ListOf(Read::ComponentAt<Emitter>(), 16))
                                         .Add("stopPrevious", &S::stopPrevious, Read::Bool());
  return FieldTable<DamageEffect>().Add("effectList", &DamageEffect::effectList, Read::ListOf(Read::RecordOf(stage), 16));
}

// The pool holds each template three times; the lateral limits are world x.
FieldTable<ObstacleManager> ObstacleManagerFields() {
  // The fixed count of 3 goes with the pool, so five listed templates stand for 15 entities.
  // Change it together with the number the pool holds of each.
  return FieldTable<ObstacleManager>()
      .Add("obstacleTemplates", &ObstacleManager::obstacleTemplates, Read::ListOf(Read::TemplateName(), 16))
      .Add("limit", &ObstacleManager::limit, Read::Vector2(-kFar, kFar))
      .Add("obstacleDamage", &ObstacleManager::obstacleDamage, Read::Integer(0, 1000000))
      .CountsCopies(3);
}

FieldTable<Obstacle> ObstacleFields() {
  using O = ObstacleManager::obstacleType;
  // The enum belongs to ObstacleManager, and its names are lower case in files: "barrel" here, but
  // "Barrel" for a particleType.
  return FieldTable<Obstacle>().Add(
      "myType", &Obstacle::myType, Read::Choice<O>({{"barrier", O::barrier}, {"cone", O::cone}, {"barrel", O::barrel}}));
}

// The whole piece and the parent of its fragments, as paths in the obstacle's tree.
FieldTable<Breakable> BreakableFields() {
  // Both fields are filled through the binds, like the emitters of a damage stage.
  return FieldTable<Breakable>()
      .Add("solid", &Breakable::solid, Read::EntityAt())
      .Add("breaked", &Breakable::breaked, Read::EntityAt());
}

FieldTable<CollectableManager> CollectableManagerFields() {
  // There is no CountsCopies here, so this table says nothing about how many packs are made from
  // the template.
  return FieldTable<CollectableManager>()
      .Add("healthPackTemplate", &CollectableManager::healthPackTemplate, Read::TemplateName())
      .Add("limit", &CollectableManager::limit, Read::Vector2(-kFar, kFar))
      .Add("healValue", &CollectableManager::healValue, Read::Integer(0, 1000000));
}

}  // namespace

// The particle pool, damage stages, obstacles and health packs: one line per
// behaviour, with the fields a template may set.
void AddEffectsObstaclesAndPacks(ComponentRegistry& r) {
  // The quoted name is what a file writes to ask for the behaviour, so renaming one means changing
  // the files that use it. HealthPack comes without a table: it is known by name but offers no
  // fields here.
  r.Add<ParticleManager>("ParticleManager", ParticleManagerFields())
      .Add<DamageEffect>("DamageEffect", DamageEffectFields())
      .Add<ObstacleManager>("ObstacleManager", ObstacleManagerFields())
      .Add<Obstacle>("Obstacle", ObstacleFields())
      .Add<Breakable>("Breakable", BreakableFields())
      .Add<CollectableManager>("CollectableManager", CollectableManagerFields())
      .Add<HealthPack>("HealthPack");
}

}  // namespace registry
