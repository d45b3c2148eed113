#include <gtest/gtest.h>

#include <vector>

#include "WeaponFixture.h"
#include "combat/ParticleManager.h"
#include "combat/weapons/Bomb.h"
#include "combat/weapons/Plasma.h"
#include "platform/core/Template.h"
#include "platform/effects/LineRenderer.h"
#include "support/VecExpect.h"

namespace weapons_test {
namespace {

using Vantor::WeaponSystem::Bomb;
using Vantor::WeaponSystem::Plasma;

class BombAndBeam : public WeaponFixture {
 protected:
  // A bomb on a launcher at the origin: the throwable rests at local (0, 1, 0)
  // beside its landing marker, both children of the weapon's entity.
  Bomb& Launcher(float radius) {
    Bomb& b = MakeWeapon<Bomb>({0, 0, 0});
    b.attackRange = 12.0f;
    b.explosionRadius = radius;
    b.bulletArriveTime = 1.0f;
    b.throwableObject = &engine.CreateEntity("Throwable", &b.node());
    b.throwableObject->node().SetLocalPosition({0, 1, 0});
    b.targetObject = &engine.CreateEntity("Marker", &b.node());
    return b;
  }
  // A plasma weapon at the origin: the turning part carries the gun point 0.5
  // ahead; the beam line starts shown so that hiding it is seen.
  Plasma& Beam() {
    Plasma& p = MakeWeapon<Plasma>({0, 0, 0}, true);
    LineRenderer& line = p.entity().Add<LineRenderer>();
    const Vec3 placeholder[] = {{0, 0, 0}, {0, 0, 1}};
    line.SetPoints(placeholder);
    line.Show();
    p.plasma = &engine.CreateEntity("Plasma", &p.node());
    Entity& gunPoint = engine.CreateEntity("GunPoint", &p.plasma->node());
    gunPoint.node().SetLocalPosition({0, 0, 0.5f});
    p.gunPoint = &gunPoint.node();
    return p;
  }
};

TEST_F(BombAndBeam, TheThrowArcsOverTheMiddleAndTheBlastPlaysAnExplosionWhereItLands) {
  Template explosion{"Explosion", [](Entity& root) { Effect(root, false); }};
  ParticleManager& pool = engine.CreateEntity("Particles").Add<ParticleManager>();
  ParticleManager::ParticleClass& kind = pool.particleClasses.emplace_back();
  kind.particleType = ParticleManager::ParticleType::CarExplosion;
  kind.particleTemplate = &explosion;
  kind.poolCount = 1;
  convoy.canAttack = true;
  Bomb& bomb = Launcher(2.0f);
  HitRecorder& enemy = Enemy("enemy", {0, 1, 10});
  Node& throwable = bomb.throwableObject->node();

  Frames(1, 0.25f);
  ASSERT_TRUE(bomb.isFlying()) << "it fires in the first frame";
  ExpectVec(bomb.targetObject->node().localPosition(), {0, 1, 10});
  Frames(2, 0.25f);  // half time
  ExpectVec(throwable.localPosition(), {0, 2.5f, 5});
  ExpectVec(throwable.forward(), Vec3(0, -1.5f, 5).normalized());
  Frames(2, 0.25f);  // t = 1: on the marker, not yet exploded
  ExpectVec(throwable.localPosition(), {0, 1, 10});
  EXPECT_EQ(enemy.count(), 0);
  ASSERT_EQ(pool.particleClasses[0].particles.size(), 1u);
  Emitter& blast = *pool.particleClasses[0].particles[0];
  EXPECT_FALSE(blast.isPlaying());

  Frames(1, 0.25f);
  EXPECT_EQ(enemy.hits, std::vector<int32_t>{7});
  EXPECT_TRUE(blast.isPlaying());
  ExpectVec(blast.node().position(), {0, 1, 10});
  EXPECT_FALSE(bomb.isFlying());
  ExpectVec(throwable.localPosition(), {0, 1, 0});
  EXPECT_EQ(throwable.localRotation(), Quat::identity());
}

// Whatever stands inside the blast when it goes off is hit, once per
// collider; a hidden enemy, or the target that ran off, is not.
TEST_F(BombAndBeam, TheBlastHitsWhatStandsWithinItsRadiusWhereTheTargetStoodAtLaunch) {
  struct Case {
    const char* what;
    float radius;
    bool neighbourHidden;
    float targetRunsSideways;  // during the throw
    int targetHits, neighbourHits;
  };
  const Case cases[] = {
      {"two enemies one unit apart", 2.0f, false, 0.0f, 1, 1},
      {"a hidden enemy in the blast", 2.0f, true, 0.0f, 1, 0},
      {"the target ran 5 units off", 2.0f, false, 5.0f, 0, 1},
      {"a radius too small for the neighbour", 0.4f, false, 0.0f, 1, 0},
  };
  convoy.canAttack = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bomb& bomb = Launcher(c.radius);
    HitRecorder& target = Enemy("target", {0, 0, 8});
    HitRecorder& neighbour = Enemy("neighbour", {1, 0, 8});
    neighbour.entity().SetActive(!c.neighbourHidden);
    Frames(1, 0.25f);
    ASSERT_TRUE(bomb.isFlying());
    target.node().SetPosition({c.targetRunsSideways, 0, 8});
    Frames(5, 0.25f);
    EXPECT_FALSE(bomb.isFlying());
    EXPECT_EQ(target.count(), c.targetHits);
    EXPECT_EQ(neighbour.count(), c.neighbourHits);
    EXPECT_EQ(bomb.lastBlast().size(), static_cast<size_t>(c.targetHits + c.neighbourHits));
    for (Entity* e : {&bomb.entity(), &target.entity(), &neighbour.entity()}) engine.DestroyImmediate(*e);
  }
}

// The part is held still (no turning) at a yaw off the target, 10 ahead.
TEST_F(BombAndBeam, TheBeamShowsOnlyWhereItsRayHitsWhileTheDamageFollowsReadinessAlone) {
  struct Case {
    const char* what;
    bool canAttack;
    float partYaw;
    bool beamShown;
    int hits;  // in five frames of 0.1 s with an interval of 0.1 s
  };
  const Case cases[] = {
      {"aimed, the convoy may not fire", false, 0.0f, false, 0},
      {"aimed", true, 0.0f, true, 4},
      {"15 degrees off: ready, the ray misses", true, 15.0f, false, 4},
      {"30 degrees off: not ready", true, 30.0f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    convoy.canAttack = c.canAttack;
    Plasma& p = Beam();
    p.rotationSpeed = 0.0f;
    p.plasma->node().SetLocalRotation(Quat::Euler(0, c.partYaw, 0));
    HitRecorder& enemy = Enemy("enemy", {0, 0, 10}, 0.3f);
    Frames(5, 0.1f);
    EXPECT_EQ(enemy.count(), c.hits);
    EXPECT_EQ(EffectOf(p).isEmitting(), c.hits > 0) << "the glow runs while it attacks";
    ASSERT_NE(p.beam(), nullptr);
    EXPECT_EQ(p.beam()->isShown(), c.beamShown);
    if (c.beamShown) {
      ASSERT_EQ(p.beam()->pointCount(), 2);
      ExpectVec(p.beam()->points()[0], {0, 0, 0.5f});
      ExpectVec(p.beam()->points()[1], {0, 0, 9.7f});
    }
    for (Entity* e : {&p.entity(), &enemy.entity()}) engine.DestroyImmediate(*e);
  }
}

TEST_F(BombAndBeam, ThePlasmaPartPitchesAndYawsTowardItsTargetAndBackToIdentityWithoutOne) {
  convoy.canAttack = true;
  Plasma& p = Beam();
  p.rotationSpeed = 5.0f;  // half the way per frame of 0.1 s
  HitRecorder& enemy = Enemy("enemy", {4, 3, 4});
  const Vec3 toward = Vec3(4, 3, 4).normalized();
  Frames(12, 0.1f);
  ExpectVec(p.plasma->node().forward(), toward, 1e-3f);
  EXPECT_EQ(p.node().rotation(), Quat::identity()) << "the weapon's own node stays";
  EXPECT_TRUE(p.beam()->isShown());
  EXPECT_GT(enemy.count(), 0);

  enemy.entity().SetActive(false);
  Frames(1, 0.1f);
  EXPECT_FALSE(p.beam()->isShown());
  EXPECT_FALSE(EffectOf(p).isEmitting());
  Frames(15, 0.1f);
  EXPECT_EQ(p.plasma->node().localRotation(), Quat::identity());
}

}  // namespace
}  // namespace weapons_test
