/*
 * Loads the car templates from the resources directory and checks them as data and in action,
 * instead of weapons put together in code. The fixture turns a car name into a live instance and
 * finds the weapon on its turret, and one table pairs each name with a type check. The first test
 * walks that table in order, comparing each weapon with the one before it, then damages the car to
 * see its effects start. The second puts an enemy near each car and steps frames before and after
 * the convoy may attack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "combat/DamageEffect.h"
#include "combat/weapons/FlameThrower.h"
#include "combat/weapons/MachineGun.h"
#include "combat/weapons/MachineGun2.h"
#include "combat/weapons/Plasma.h"
#include "combat/weapons/RPG.h"
#include "content/ResourceLoader.h"
#include "garage/GarageFixture.h"
#include "platform/effects/LineRenderer.h"

namespace weapons_test {
namespace {

using Vantor::WeaponSystem::FlameThrower;
using Vantor::WeaponSystem::MachineGun;
using Vantor::WeaponSystem::MachineGun2;
using Vantor::WeaponSystem::Plasma;
using Vantor::WeaponSystem::ProjectileWeapon;
using Vantor::WeaponSystem::RPG;
using Vantor::WeaponSystem::Weapon;

// The five shipped car templates, read from resources/ as the game does, in
// the order of the merge chain.
class ShippedWeapons : public GarageFixture {
 protected:
  void SetUp() override {
    GarageFixture::SetUp();
    // A nonzero result is a fatal failure inside SetUp, so GoogleTest skips the test body instead
    // of running it without templates.
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  }
  Entity& Car(const char* name, Vec3 position) {
    const Template* t = ResourceLoader::FindTemplate(std::string("Car ") + name);
    EXPECT_NE(t, nullptr) << name;
    Entity& car = engine->Instantiate(*t);
    car.node().SetPosition(position);
    return car;
  }
  // Gives null both for a car with no turret and for a turret with no weapon. Asking for the base
  // type lets one lookup serve every weapon class in the table.
  static Weapon* WeaponOf(Entity& car) {
    Entity* turret = car.FindChild("Turret");
    return turret != nullptr ? turret->Get<Weapon>() : nullptr;
  }
  // Damage per second at full rate: a projectile's flight adds to its interval.
  static float PerSecond(const Weapon& w) {
    float cycle = w.attackInterval;
    // With damage 6, interval 0.5 and arrival time 0.25 the cycle is 0.75, which gives 8 per
    // second, not 12.
    if (auto* p = dynamic_cast<const ProjectileWeapon*>(&w)) cycle += p->bulletArriveTime;
    return static_cast<float>(w.damageValue) / cycle;
  }

  struct Kind {
    const char* car;
    bool (*isItsWeapon)(const Weapon&);
  };
  template <class W>
  static bool Is(const Weapon& w) {
    return dynamic_cast<const W*>(&w) != nullptr;
  }
  // The order matters: the first test expects each entry to beat the one above it, so a new car
  // belongs at its rank.
  static constexpr Kind kChain[] = {{"MachineGun", &Is<MachineGun>},
                                    {"MachineGun2", &Is<MachineGun2>},
                                    {"FlameThrower", &Is<FlameThrower>},
                                    {"Rocket", &Is<RPG>},
                                    {"Plasma", &Is<Plasma>}};
};

TEST_F(ShippedWeapons, EachCarCarriesItsWeaponAndGetsStrongerAlongTheChain) {
  const Weapon* previous = nullptr;
  for (size_t i = 0; i < std::size(kChain); ++i) {
    SCOPED_TRACE(kChain[i].car);
    Entity& car = Car(kChain[i].car, {6.0f * static_cast<float>(i), 0, 0});
    const Weapon* w = WeaponOf(car);
    ASSERT_NE(w, nullptr) << "on the turret";
    EXPECT_TRUE(kChain[i].isItsWeapon(*w));
    EXPECT_EQ(w->targetLayer, LayerBits::Of(kEnemyLayer));
    ASSERT_FALSE(w->weaponVfxList.empty());
    ASSERT_NE(w->weaponVfxList[0], nullptr);
    EXPECT_FALSE(w->weaponVfxList[0]->isPlaying()) << "nothing fires in the garage";
    // Compares two truth values, so it fails both when a flame or plasma effect does not loop and
    // when one of the other weapons' effects does.
    EXPECT_EQ(w->weaponVfxList[0]->looping, Is<FlameThrower>(*w) || Is<Plasma>(*w));
    if (auto* gun = dynamic_cast<const ProjectileWeapon*>(w)) {
      ASSERT_NE(gun->rocket, nullptr);
      EXPECT_TRUE(gun->rocket->node().IsChildOf(gun->node()));
      EXPECT_GT(gun->bulletArriveTime, 0.0f);
    }
    if (auto* spinning = dynamic_cast<const MachineGun2*>(w)) {
      ASSERT_NE(spinning->barrel, nullptr);
      EXPECT_GT(spinning->barrel->entity().behaviours().size(), 0u) << "a barrel one can see";
      EXPECT_GT(spinning->barrelRotaionSpeed, 0.0f);
    }
    if (auto* beam = dynamic_cast<const Plasma*>(w)) {
      ASSERT_NE(beam->plasma, nullptr);
      ASSERT_NE(beam->gunPoint, nullptr);
      EXPECT_TRUE(beam->gunPoint->IsChildOf(beam->plasma->node()));
      EXPECT_NE(beam->entity().Get<LineRenderer>(), nullptr);
    }
    // The first car has nothing to beat. The comparisons are strict, so a tie in range, turning
    // speed or damage rate fails too.
    if (previous != nullptr) {
      EXPECT_GT(w->attackRange, previous->attackRange);
      EXPECT_GT(w->rotationSpeed, previous->rotationSpeed);
      EXPECT_GT(PerSecond(*w), PerSecond(*previous));
    }
    // The pointer stays usable in the next round because no car is destroyed inside the loop.
    previous = w;

    // Smoke at 60 % health and below, fire joining at 30 %, waiting until then.
    const DamageEffect* stages = car.GetInChildren<DamageEffect>();
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->effectList.size(), 2u);
    for (const DamageEffect::EffectSpecs& stage : stages->effectList) {
      ASSERT_EQ(stage.particles.size(), 1u);
      ASSERT_NE(stage.particles[0], nullptr);
      EXPECT_TRUE(stage.particles[0]->looping);
      EXPECT_FALSE(stage.particles[0]->isPlaying());
    }
    Frames(1);  // the stages are sorted before the first frame
    const Emitter& smoke = *stages->effectList[0].particles[0];
    const Emitter& fire = *stages->effectList[1].particles[0];
    // The fixture's own Car method hides the inherited type of that name, hence the qualifier.
    auto& hurt = *car.Get<GarageFixture::Car>();
    // Of 100 health this leaves 50, between the two thresholds, so only smoke may play. The next
    // hit takes 25 more and leaves 25, below the fire's threshold.
    hurt.OnDamage(hurt.totalHealth / 2);
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_FALSE(fire.isPlaying());
    hurt.OnDamage(hurt.totalHealth / 4);
    EXPECT_TRUE(smoke.isPlaying()) << "the fire joins the smoke";
    EXPECT_TRUE(fire.isPlaying());
  }
}

// Every shipped car, with the convoy free to fire, damages an enemy collider
// standing a little ahead and to the side of it.
TEST_F(ShippedWeapons, EachCarDamagesANearbyEnemyOnceTheConvoyMayFire) {
  std::vector<HitRecorder*> enemies;
  for (size_t i = 0; i < std::size(kChain); ++i) {
    const Vec3 at{40.0f * static_cast<float>(i), 0, 0};
    Car(kChain[i].car, at);
    Entity& enemy = engine->CreateEntity("Enemy");
    enemy.SetLayer(kEnemyLayer);
    // Along the ground the enemy is about 7.3 units from its own car and more than 38 from any
    // other as placed, so a hit points to the right weapon.
    enemy.node().SetPosition(at + Vec3(2.0f, 0.6f, 7.0f));
    enemy.Add<Collider>(Collider::Box{{}, {1.0f, 1.2f, 1.0f}});
    enemies.push_back(&enemy.Add<HitRecorder>());
  }
  // The enemies are already in place during these frames, so a zero count shows fire being held,
  // not a lack of targets. Setting canAttack is the only change before the second stretch.
  Frames(60);
  for (const HitRecorder* e : enemies) EXPECT_EQ(e->count(), 0) << "the garage holds fire";
  convoy->canAttack = true;
  Frames(180);
  for (size_t i = 0; i < std::size(kChain); ++i) EXPECT_GT(enemies[i]->count(), 0) << kChain[i].car;
}

}  // namespace
}  // namespace weapons_test
