#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "WeaponFixture.h"
#include "combat/weapons/BikerWeapon.h"
#include "combat/weapons/MachineGun.h"
#include "combat/weapons/MachineGun2.h"
#include "combat/weapons/RPG.h"
#include "support/VecExpect.h"

namespace weapons_test {
namespace {

using Vantor::WeaponSystem::BikerWeapon;
using Vantor::WeaponSystem::MachineGun;
using Vantor::WeaponSystem::MachineGun2;
using Vantor::WeaponSystem::RPG;

class Projectiles : public WeaponFixture {};

// Frames of 0.1 s after the launch frame: the bullet stands at the given share
// of the way from the launch point to where the target is in that frame, and
// the damage lands in the frame its progress first exceeds 1.
TEST_F(Projectiles, TheBulletClosesOnWhereTheTargetIsEachFrameAndHitsOnceItsProgressPassesOne) {
  struct Case {
    const char* what;
    float arriveTime;
    float sidewaysPerFrame;
    std::vector<float> share;  // per frame after the launch
    int damageFrame;           // 1-based, after the launch
  };
  const Case cases[] = {
      {"0.25 s: 40, 80, 100 % (t = 1.2)", 0.25f, 0.0f, {0.4f, 0.8f, 1.0f}, 3},
      {"0.2 s: 50, 100 % with t = 1.0, then the hit", 0.2f, 0.0f, {0.5f, 1.0f, 1.0f}, 3},
      {"a target running sideways", 0.25f, 0.7f, {0.4f, 0.8f, 1.0f}, 3},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const Vec3 at{100.0f * static_cast<float>(i), 0, 0};
    convoy.canAttack = true;
    MachineGun& w = Gun<MachineGun>(at, c.arriveTime);
    HitRecorder& enemy = Enemy("enemy", at + Vec3(0, 0, 8));
    Node& bullet = w.rocket->node();
    Node* muzzle = bullet.parent();
    enemy.watched = &bullet;
    ASSERT_TRUE(StepUntilFlying(w, 0.1f));
    const Vec3 launch = bullet.position();
    ExpectVec(launch, at + Vec3(0, 0, 0.6f));
    for (int frame = 1; frame <= c.damageFrame; ++frame) {
      SCOPED_TRACE(frame);
      enemy.node().SetPosition(enemy.node().position() + Vec3(c.sidewaysPerFrame, 0, 0));
      Frames(1, 0.1f);
      const Vec3 expected = launch + (enemy.node().position() - launch) * c.share[static_cast<size_t>(frame - 1)];
      if (frame < c.damageFrame) {
        EXPECT_EQ(enemy.count(), 0);
        EXPECT_TRUE(w.isFlying());
        ExpectVec(bullet.position(), expected);
        // Turned on the ground plane only, its forward axis away from the target
        // (the projectile's mesh points its nose along -z); on the target it has no heading.
        EXPECT_NEAR(bullet.forward().y, 0.0f, 1e-5f);
        if (c.share[static_cast<size_t>(frame - 1)] < 1.0f) {
          EXPECT_LT(Vec3::Dot(bullet.forward(), enemy.node().position() - bullet.position()), 0.0f);
        }
        continue;
      }
      ASSERT_EQ(enemy.count(), 1) << "the damage lands now";
      ExpectVec(enemy.watchedAtHit[0], expected);
      EXPECT_EQ(enemy.hits[0], w.damageValue);
    }
    // Back at rest under the muzzle, never two in the air.
    EXPECT_FALSE(w.isFlying());
    EXPECT_EQ(bullet.parent(), muzzle);
    ExpectVec(bullet.localPosition(), {0, 0, -0.1f});
    EXPECT_EQ(bullet.localRotation(), Quat::Euler(0, 180, 0));
    w.entity().SetActive(false);
    enemy.entity().SetActive(false);
  }
}

TEST_F(Projectiles, OnlyTheBikersGunFiresAtATargetBehindItTheOthersWaitForTheirTurret) {
  struct Case {
    const char* what;
    std::function<ProjectileWeapon&(Vec3)> make;
    bool firesBehind;
  };
  const Case cases[] = {
      {"MachineGun", [this](Vec3 at) -> ProjectileWeapon& { return Gun<MachineGun>(at, 0.1f); }, false},
      {"MachineGun2", [this](Vec3 at) -> ProjectileWeapon& { return Gun<MachineGun2>(at, 0.1f); }, false},
      {"RPG", [this](Vec3 at) -> ProjectileWeapon& { return Gun<RPG>(at, 0.1f); }, false},
      {"BikerWeapon", [this](Vec3 at) -> ProjectileWeapon& { return Gun<BikerWeapon>(at, 0.1f); }, true},
  };
  convoy.canAttack = true;
  std::vector<ProjectileWeapon*> guns;
  std::vector<HitRecorder*> enemies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Vec3 at{100.0f * static_cast<float>(i), 0, 0};
    guns.push_back(&cases[i].make(at));
    guns.back()->rotationSpeed = 0.5f;  // slow: from 180 degrees it needs well over a second
    enemies.push_back(&Enemy("behind", at + Vec3(0.2f, 0, -5)));
  }
  Frames(10, 0.1f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(enemies[i]->count() > 0, cases[i].firesBehind);
    if (cases[i].firesBehind)
      EXPECT_EQ(guns[i]->node().rotation(), Quat::identity()) << "it does not turn";
    else
      EXPECT_NE(guns[i]->node().rotation(), Quat::identity()) << "it is still turning";
  }
}

TEST_F(Projectiles, TheSecondMachineGunsBarrelRollsTwiceASecondInTheGarageAndInARun) {
  MachineGun2& w = Gun<MachineGun2>({0, 0, 0}, 0.1f);
  Entity& barrel = engine.CreateEntity("Barrel", &w.node());
  barrel.node().SetLocalPosition({0, 0, 0.3f});
  w.barrel = &barrel.node();
  w.barrelRotaionSpeed = 720.0f;
  HitRecorder* enemy = nullptr;
  for (int frame = 1; frame <= 16; ++frame) {
    if (frame == 9) {  // the run starts and an enemy comes into range
      convoy.canAttack = true;
      enemy = &Enemy("enemy", {0, 0, 6});
    }
    Frames(1, 0.125f);
    SCOPED_TRACE(frame);
    const float roll = static_cast<float>((90 * frame) % 360);
    EXPECT_EQ(barrel.node().localRotation(), Quat::Euler(0, 0, roll));
    ExpectVec(barrel.node().localRotation() * Vec3::forward(), Vec3::forward());  // no pitch or yaw
  }
  EXPECT_GT(enemy->count(), 0) << "it fired meanwhile";
}

// A car destroyed while its bullet flies hides with its weapon: the bullet
// goes home with it instead of hanging in the air, and that shot deals nothing.
TEST_F(Projectiles, AWeaponHiddenMidFlightTakesItsBulletHome) {
  convoy.canAttack = true;
  MachineGun& w = Gun<MachineGun>({0, 0, 0}, 1.0f);
  HitRecorder& enemy = Enemy("enemy", {0, 0, 8});
  Node& bullet = w.rocket->node();
  Node* muzzle = bullet.parent();
  ASSERT_TRUE(StepUntilFlying(w, 0.1f));
  Frames(3, 0.1f);
  w.entity().SetActive(false);
  EXPECT_EQ(bullet.parent(), muzzle);
  EXPECT_FALSE(bullet.entity().activeInHierarchy());
  ExpectVec(bullet.localPosition(), {0, 0, -0.1f});
  // Shown again, it fires anew and only that shot lands.
  w.entity().SetActive(true);
  ASSERT_TRUE(StepUntilFlying(w, 0.1f));
  EXPECT_EQ(enemy.count(), 0);
  Frames(11, 0.1f);
  EXPECT_EQ(enemy.count(), 1);
}

}  // namespace
}  // namespace weapons_test
