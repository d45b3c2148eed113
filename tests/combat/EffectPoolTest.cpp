#include <gtest/gtest.h>

#include <vector>

#include "combat/DamageEffect.h"
#include "combat/ParticleManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/effects/Emitter.h"
#include "support/VecExpect.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

Emitter& MakeEmitter(Engine& engine, const char* name, Node* parent, bool looping) {
  Entity& e = engine.CreateEntity(name);
  if (parent != nullptr) e.node().SetParent(parent);
  Emitter& emitter = e.Add<Emitter>();
  emitter.playOnAwake = false;
  emitter.looping = looping;
  emitter.ratePerSecond = 20.0f;
  emitter.Stop();  // it woke playing, before playOnAwake was cleared
  return emitter;
}

}  // namespace

// Thresholds in any order are sorted highest first; a fraction selects the
// lowest threshold still at or above it, none above every threshold.
TEST(DamageEffect, SelectsTheLowestStageStillAtOrAboveTheHealthFraction) {
  Engine engine;
  DamageEffect& effect = engine.CreateEntity("Car").Add<DamageEffect>();
  effect.effectList = {{0.3f, {}, false}, {0.7f, {}, false}, {0.5f, {}, false}};
  engine.Step(kFrame);
  ASSERT_EQ(effect.effectList.size(), 3u);
  EXPECT_EQ(effect.effectList[0].percent, 0.7f);
  EXPECT_EQ(effect.effectList[1].percent, 0.5f);
  EXPECT_EQ(effect.effectList[2].percent, 0.3f);
  struct Case {
    float fraction;
    float stage;  // 0: none
  };
  for (Case c : {Case{0.6f, 0.7f}, {0.5f, 0.5f}, {0.2f, 0.3f}, {-0.4f, 0.3f}, {0.8f, 0}, {1.0f, 0}}) {
    const DamageEffect::EffectSpecs* got = effect.GetEffect(c.fraction);
    EXPECT_EQ(got != nullptr ? got->percent : 0.0f, c.stage) << c.fraction;
  }
}

// Smoke at 0.7, fire at 0.5 adding up, a big fire at 0.3 that stops the fire
// before it; healing above every stage stops only the last stage.
TEST(DamageEffect, StagesAddUpAsHealthFallsAndStopPreviousEndsOnlyTheStageBefore) {
  Engine engine;
  Entity& car = engine.CreateEntity("Car");
  Emitter& smoke = MakeEmitter(engine, "Smoke", &car.node(), true);
  Emitter& fire = MakeEmitter(engine, "Fire", &car.node(), true);
  Emitter& bigFire = MakeEmitter(engine, "Big Fire", &car.node(), true);
  DamageEffect& effect = car.Add<DamageEffect>();
  effect.effectList = {{0.3f, {&bigFire}, true}, {0.7f, {&smoke}, false}, {0.5f, {&fire}, false}};
  engine.Step(kFrame);

  effect.Up(1.0f);
  EXPECT_FALSE(smoke.isPlaying() || fire.isPlaying() || bigFire.isPlaying());
  effect.Up(0.6f);
  EXPECT_TRUE(smoke.isPlaying());
  EXPECT_FALSE(fire.isPlaying());
  effect.Up(0.4f);
  EXPECT_TRUE(smoke.isPlaying());
  EXPECT_TRUE(fire.isPlaying());
  effect.Up(0.2f);
  EXPECT_TRUE(smoke.isPlaying());
  EXPECT_FALSE(fire.isPlaying());
  EXPECT_TRUE(bigFire.isPlaying());
  // The same stage again with stopPrevious restarts its own emitters: still playing.
  effect.Up(0.1f);
  EXPECT_TRUE(bigFire.isPlaying());
  effect.Up(0.9f);  // healed above every threshold
  EXPECT_FALSE(bigFire.isPlaying());
  EXPECT_TRUE(smoke.isPlaying());
}

TEST(DamageEffect, AnEmptyStageListPlaysNothing) {
  Engine engine;
  Entity& car = engine.CreateEntity("Car");
  Emitter& smoke = MakeEmitter(engine, "Smoke", &car.node(), true);
  DamageEffect& effect = car.Add<DamageEffect>();
  engine.Step(kFrame);
  for (float f : {1.0f, 0.5f, 0.0f, -1.0f}) effect.Up(f);
  EXPECT_EQ(effect.GetEffect(0.0f), nullptr);
  EXPECT_FALSE(smoke.isPlaying());
}

// Pools are made before the first frame and handed out in turn; the fourth
// explosion of a pool of three moves and restarts the first emitter.
TEST(ParticleManager, PoolsAreMadeBeforeTheFirstFrameAndHandedOutInTurn) {
  Engine engine;
  Template explosion{"Explosion", [](Entity& root) {
                       Emitter& e = root.Add<Emitter>();
                       e.playOnAwake = false;
                       e.looping = false;
                       e.bursts = {{0.0f, 5}};
                     }};
  Template heal{"Heal", [](Entity& root) { root.Add<Emitter>().playOnAwake = false; }};
  Entity& holder = engine.CreateEntity("Particles");
  ParticleManager& pool = holder.Add<ParticleManager>();
  using P = ParticleManager::ParticleType;
  auto kind = [&pool](P type, const Template& copy, int32_t count) {
    ParticleManager::ParticleClass& c = pool.particleClasses.emplace_back();
    c.particleType = type;
    c.particleTemplate = &copy;
    c.poolCount = count;
  };
  kind(P::CarExplosion, explosion, 3);
  kind(P::Heal, heal, 2);
  engine.Step(kFrame);
  ASSERT_EQ(pool.particleClasses[0].particles.size(), 3u);
  ASSERT_EQ(pool.particleClasses[1].particles.size(), 2u);
  for (Emitter* e : pool.particleClasses[0].particles) EXPECT_EQ(e->node().parent(), &holder.node());

  std::vector<Emitter*> handed;
  const std::vector<Vec3> at = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 2}};
  for (Vec3 p : at) {
    Emitter* next = pool.particleClasses[0].particles[handed.size() % 3];
    ParticleManager::Play(P::CarExplosion, p);
    handed.push_back(next);
    ExpectVec(next->node().position(), p);
    EXPECT_TRUE(next->isPlaying());
  }
  EXPECT_EQ(handed[3], handed[0]);
  // A kind without a class plays nothing and does not disturb the others.
  ParticleManager::Play(P::Barrel, {9, 9, 9});
  for (Emitter* e : pool.particleClasses[1].particles) EXPECT_FALSE(e->isPlaying());
  // The rotated form places and turns the emitter.
  pool.PlayParticle(P::Heal, {0, 1, 0}, Quat::Euler({0, 90, 0}));
  Emitter* first = pool.particleClasses[1].particles[0];
  EXPECT_TRUE(first->isPlaying());
  ExpectVec(first->node().forward(), {1, 0, 0}, 1e-4f);
}

