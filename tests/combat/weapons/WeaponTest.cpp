#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WeaponFixture.h"
#include "combat/weapons/FlameThrower.h"
#include "combat/weapons/MachineGun.h"
#include "platform/physics/Physics.h"

namespace weapons_test {
namespace {

using Vantor::WeaponSystem::FlameThrower;
using Vantor::WeaponSystem::MachineGun;

class Weapons : public WeaponFixture {};

// The heading of the weapon's node against the heading toward a point, in degrees.
float DegreesOff(const Node& weapon, Vec3 point) {
  const Vec3 d = point - weapon.position();
  const Quat toward = Quat::AngleAxis(std::atan2(d.x, d.z) * 57.29578f, Vec3::up());
  return Quat::Angle(weapon.rotation(), toward);
}

TEST_F(Weapons, TheTargetIsTheNearestVisibleEnemyInRangeTheFirstOfEquals) {
  FlameThrower& w = MakeWeapon<FlameThrower>({0, 0, 0});
  Enemy("hidden, nearest", {0, 0, 1}).entity().SetActive(false);
  Enemy("out of range", {0, 0, 10.6f});
  Entity& onObstacleLayer = Enemy("obstacle", {0, 0, 2}).entity();
  onObstacleLayer.SetLayer(11);
  Entity& east = Enemy("east", {4, 0, 0}).entity();
  Entity& north = Enemy("north", {0, 0, 4}).entity();
  std::vector<Collider*> order;
  Physics::OverlapSphere({0, 0, 0}, w.attackRange, LayerBits::Of(kEnemyLayer), order);
  ASSERT_EQ(order.size(), 2u) << "only the two at 4 are visible, in range and on the enemy layer";
  EXPECT_EQ(w.GetClosestEnemy(), &order[0]->entity()) << "the first of equals in the query's order";
  EXPECT_TRUE(w.GetClosestEnemy() == &east || w.GetClosestEnemy() == &north);

  Entity& nearer = Enemy("nearer", {0, 0, -3.9f}).entity();
  EXPECT_EQ(w.GetClosestEnemy(), &nearer);
  nearer.SetActive(false);
  EXPECT_EQ(w.GetClosestEnemy(), &order[0]->entity()) << "hidden again, it is no target";
}

TEST_F(Weapons, ATargetThirtyDegreesOffIsNoContinuousTargetUntilTheTurretTurnsWithinTwenty) {
  FlameThrower& w = MakeWeapon<FlameThrower>({0, 0, 0}, true);
  w.rotationSpeed = 1.0f;  // a tenth of the way per frame of 0.1 s
  w.attackInterval = 0.05f;
  convoy.canAttack = true;
  const float rad = 30.0f * 0.017453292f;
  HitRecorder& enemy = Enemy("enemy", {8 * std::sin(rad), 0, 8 * std::cos(rad)});

  int firstHitFrame = 0;
  for (int frame = 1; frame <= 10; ++frame) {
    // Readiness is measured before the frame's turn (the first frame has no target yet).
    const float offBefore = DegreesOff(w.node(), enemy.node().position());
    Frames(1, 0.1f);
    SCOPED_TRACE(frame);
    const bool ready = frame > 1 && offBefore < 20.0f;
    EXPECT_EQ(w.rotationIsReady(), ready) << offBefore << " degrees off";
    if (!ready) {
      EXPECT_EQ(enemy.count(), 0);
      EXPECT_EQ(w.attackTimer(), 0.0f);
      EXPECT_FALSE(EffectOf(w).isEmitting());
    } else if (firstHitFrame == 0) {
      firstHitFrame = frame;
    }
  }
  // 30, 27, 24.3, 21.9 degrees off in frames 2 to 5; 19.7 in frame 6.
  EXPECT_EQ(firstHitFrame, 6);
  EXPECT_EQ(enemy.count(), 5);
  EXPECT_TRUE(EffectOf(w).isEmitting());
}

// Interval 0.5 at frames of 0.125 s, the enemy straight ahead and the convoy
// free to fire: readiness holds from frame 2, the first damage 0.5 s later,
// then every 0.5 s; hidden for frame 11, a frame into the next count, it
// starts again from zero in frame 12.
TEST_F(Weapons, TheContinuousPatternAttacksEveryIntervalAndRestartsWhenTheTargetIsLost) {
  FlameThrower& w = MakeWeapon<FlameThrower>({0, 0, 0}, true);
  w.attackInterval = 0.5f;
  convoy.canAttack = true;
  HitRecorder& enemy = Enemy("enemy", {0, 0, 5});
  const uint64_t start = Time::frameCount();
  for (int frame = 1; frame <= 19; ++frame) {
    enemy.entity().SetActive(frame != 11);
    Frames(1, 0.125f);
    if (frame == 11) {
      EXPECT_EQ(w.attackTimer(), 0.0f);
      EXPECT_FALSE(EffectOf(w).isEmitting()) << "the flame stops the frame the target is lost";
    }
  }
  std::vector<uint64_t> hitFrames;
  for (uint64_t f : enemy.frames) hitFrames.push_back(f - start);
  EXPECT_EQ(hitFrames, (std::vector<uint64_t>{5, 9, 15, 19}));
  EXPECT_EQ(enemy.hits, (std::vector<int32_t>{7, 7, 7, 7}));
}

// Prepare, check and fire: the timer counts while the convoy may not fire, so
// a gun held for 3 s fires in the very frame it is allowed to.
TEST_F(Weapons, AGunHeldBackFiresInTheFirstFrameTheConvoyMayFire) {
  MachineGun& w = Gun<MachineGun>({0, 0, 0}, 0.5f);
  w.attackInterval = 1.0f;
  HitRecorder& enemy = Enemy("enemy", {0, 0, 6});
  Frames(12, 0.25f);  // 3 s
  EXPECT_FALSE(w.isFlying());
  EXPECT_FALSE(EffectOf(w).isPlaying());
  EXPECT_GE(w.attackTimer(), 3.0f);
  EXPECT_TRUE(w.rotationIsReady());

  convoy.canAttack = true;
  Frames(1, 0.25f);
  EXPECT_TRUE(w.isFlying()) << "launched at once";
  EXPECT_TRUE(EffectOf(w).isPlaying()) << "with its muzzle flash";
  EXPECT_EQ(w.attackTimer(), 0.0f);
  EXPECT_EQ(w.rocket->node().parent(), nullptr) << "the bullet flies free of the gun";
  Frames(3, 0.25f);  // t = 0.5, 1.0, then 1.5: it arrives
  EXPECT_EQ(enemy.count(), 1);
  EXPECT_FALSE(w.isFlying());
}

TEST_F(Weapons, AskedToPlayAgainALoopingEffectRunsOnWhileAOneShotStartsOver) {
  for (const bool looping : {true, false}) {
    SCOPED_TRACE(looping ? "looping" : "one-shot");
    MachineGun& w = Gun<MachineGun>({looping ? 0.0f : 50.0f, 0, 0});  // no target: it never fires by itself
    w.weaponVfxList = {&Effect(w.entity(), looping)};
    w.Vfx(0, true);
    Frames(1, 0.05f);
    ASSERT_NEAR(EffectOf(w).time(), 0.05f, 1e-6f);
    w.Vfx(0, true);
    EXPECT_NEAR(EffectOf(w).time(), looping ? 0.05f : 0.0f, 1e-6f);
    EXPECT_TRUE(EffectOf(w).isEmitting());
    w.Vfx(0, false);
    EXPECT_FALSE(EffectOf(w).isEmitting());
  }
}

TEST_F(Weapons, AFlameThrowerWithoutTargetTurnsBackToWorldForwardAndItsFlameStops) {
  FlameThrower& w = MakeWeapon<FlameThrower>({0, 0, 0}, true);
  convoy.canAttack = true;
  HitRecorder& enemy = Enemy("enemy", {6, 0, 6});  // 45 degrees to the right
  Frames(5, 0.1f);
  ASSERT_TRUE(EffectOf(w).isEmitting());
  ASSERT_GT(enemy.count(), 0);
  ASSERT_NEAR(Quat::Angle(w.node().rotation(), Quat::identity()), 45.0f, 0.01f);

  w.rotationSpeed = 2.0f;  // a fifth of the way per frame of 0.1 s
  enemy.entity().SetActive(false);
  Frames(1, 0.1f);  // it turns toward the target of the frame before, then finds none
  EXPECT_FALSE(EffectOf(w).isEmitting()) << "at once";
  const int hits = enemy.count();
  float off = Quat::Angle(w.node().rotation(), Quat::identity());
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1, 0.1f);
    const float now = Quat::Angle(w.node().rotation(), Quat::identity());
    EXPECT_NEAR(now, off * 0.8f, 0.01f) << frame;
    off = now;
  }
  EXPECT_LT(off, 5.0f);
  EXPECT_EQ(enemy.count(), hits);
  EXPECT_FALSE(EffectOf(w).isEmitting());
}

}  // namespace
}  // namespace weapons_test
