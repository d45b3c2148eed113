/*
 * Holds the shipped enemies, bosses and levels to the rules that the running game relies on. The
 * fixture loads the resources and makes three entities of the game scene, which puts the enemy
 * manager and the convoy in place; the tests then fetch templates, instantiate them and inspect
 * the live result. Health and reward are compared with those of the type before and not with fixed
 * numbers, so the balance can be retuned as long as the order holds. The level test also needs a
 * frame after each instantiation, because the director builds its stages then.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "combat/Boss.h"
#include "combat/BossWeapon.h"
#include "combat/DamageEffect.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyTrigger.h"
#include "combat/LevelManager.h"
#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "convoy/CarManager.h"
#include "convoy/HealthBar.h"
#include "convoy/MovementController.h"
#include "framework/SA.h"
#include "platform/core/Template.h"
#include "platform/effects/HitFlash.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/FrameworkFixture.h"

namespace {

using BossType = EnemyManager::BossType;

// The shipped levels and the game scene's enemy manager and convoy, read from
// resources/ as the game reads them.
class ShippedLevels : public FrameworkFixture {
 protected:
  // The load has to come before the loop, which finds its templates in the scene data. The physics
  // world and an empty save are in place before any entity is made.
  void SetUp() override {
    FrameworkFixture::SetUp();
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    StandardAssets::SA::SaveData = std::make_unique<StandardAssets::SaveData>();
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    for (const char* name : {"Merge Grid", "Convoy", "Enemy Manager"}) {
      const Template* t = SceneEntity(name);
      ASSERT_NE(t, nullptr) << name;
      engine->Instantiate(*t);
    }
    ASSERT_TRUE(EnemyManager::scr.exists());
    ASSERT_TRUE(Vantor::CarSystem::CarManager::scr.exists());
  }
  // Returns the first entity of that name, or null, which SetUp reports together with the name.
  static const Template* SceneEntity(const std::string& name) {
    for (const Template& t : SceneData::Of("Game").entities)
      if (t.name == name) return &t;
    return nullptr;
  }
};

}  // namespace

TEST_F(ShippedLevels, EnemiesGetTougherAndPayMoreByType) {
  // Starting from 0 also demands that the first type has some health and pays something.
  int health = 0;
  int reward = 0;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("Enemy" + std::to_string(i + 1));
    // The index is cast straight to the enum, so the six types must keep the values 0 to 5; value
    // 0 is reported as Enemy1.
    const Template* t = EnemyManager::scr->GetTemplate(static_cast<EnemyManager::EnemyType>(i));
    ASSERT_NE(t, nullptr);
    Entity& e = engine->Instantiate(*t);
    const Enemy* enemy = e.Get<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_GT(enemy->health, health);
    EXPECT_GT(enemy->reward, reward);
    health = enemy->health;
    reward = enemy->reward;
    // The convoy's trigger looks for layer 10 alone; an enemy on another layer would not let the
    // convoy fire.
    EXPECT_EQ(e.layer(), 10);
    EXPECT_NE(e.Get<Collider>(), nullptr);
    ASSERT_NE(e.Get<PhysicsBody>(), nullptr);
    // A kinematic body is moved by code and not by forces, so a collision does not push the enemy
    // off its course.
    EXPECT_TRUE(e.Get<PhysicsBody>()->isKinematic());
    // The reference must lead to the flash on this very copy, or a hit would light up something
    // else.
    EXPECT_EQ(enemy->highlight, e.Get<HitFlash>());
    const auto* bar = e.GetInChildren<Vantor::HealthSystem::HealthBar>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->fillBar1, nullptr);
    const DamageEffect* stages = e.GetInChildren<DamageEffect>(true);
    ASSERT_NE(stages, nullptr);
    ASSERT_FALSE(stages->effectList.empty());
    for (const auto& stage : stages->effectList)
      for (const Emitter* emitter : stage.particles) EXPECT_NE(emitter, nullptr);
    EXPECT_NE(e.FindChild("Rider"), nullptr);
  }
}

TEST_F(ShippedLevels, BossesAreNamedInCapitalsAndHeadDownTheRoad) {
  std::set<std::string> names;
  int health = 0;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("Boss" + std::to_string(i + 1));
    const Template* t = EnemyManager::scr->GetTemplate(static_cast<BossType>(i));
    ASSERT_NE(t, nullptr);
    Entity& e = engine->Instantiate(*t);
    const Boss* boss = e.Get<Boss>();
    ASSERT_NE(boss, nullptr);
    ASSERT_FALSE(boss->bossName.empty());
    // The cast matters: islower is undefined for a negative char. Spaces and digits pass, since
    // just lower-case letters are refused.
    for (char c : boss->bossName) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << boss->bossName;
    EXPECT_TRUE(names.insert(boss->bossName).second) << "each its own name";
    EXPECT_GT(boss->health, health);
    health = boss->health;
    EXPECT_EQ(e.layer(), 10);
    EXPECT_NE(e.Get<Collider>(), nullptr);
    EXPECT_NE(e.GetInChildren<BossWeapon>(true), nullptr);
    // A forward z of 0.999 allows a turn of about 2.5 degrees from straight down the road.
    EXPECT_GT(e.node().forward().z, 0.999f);
  }
  EXPECT_EQ(EnemyManager::scr->GetTemplate(BossType::None), nullptr);
}

// The run's shared values: enemies slower than the convoy, dodging to opposite
// sides of the road against the obstacles' layer, and a trigger with the convoy
// that looks for the enemies' layer.
TEST_F(ShippedLevels, EnemiesRunSlowerThanTheConvoyAndTheTriggerTravelsWithIt) {
  const auto& convoy = *Vantor::CarSystem::CarManager::scr;
  ASSERT_NE(convoy.movementController, nullptr);
  const EnemyManager& enemies = *EnemyManager::scr;
  EXPECT_GT(enemies.speed, 0.0f);
  // Enemies start ahead of the convoy, so it can close the gap only while they are slower.
  EXPECT_LT(enemies.speed, convoy.movementController->forwardSpeed());
  EXPECT_GT(enemies.followOffset, 0.0f);
  // The product is negative just when the limits have opposite signs: -2 and 2 give -4, while 1
  // and 2 give 2 and fail, as does a limit of 0.
  EXPECT_LT(enemies.leftRightLimit.x * enemies.leftRightLimit.y, 0.0f);
  EXPECT_EQ(enemies.obstacleMask, LayerBits::Of(11));
  EXPECT_GT(enemies.obstacleDodgeDistance, 0.0f);
  const EnemyTrigger* trigger = convoy.entity().GetInChildren<EnemyTrigger>(true);
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->layerMask, LayerBits::Of(10));
  EXPECT_FALSE(convoy.canAttack);
}

// Twelve levels, Level 1 the only tutorial. Each one's director makes an
// enemy for every entry of every stage; stages hold 1 to 10 (the formation
// table); at least four levels end with a boss; the first is short and easy and
// the enemies' total health never falls from one level to the next.
TEST_F(ShippedLevels, TheTwelveLevelsRiseInDifficulty) {
  const LevelCatalogue* catalogue = ResourceLoader::FindLevels();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(catalogue->levelCount, 12);
  EXPECT_EQ(catalogue->tutorialLevels, std::vector<int>{1});
  // A stage of n enemies takes formation n - 1, so the table's size is the largest stage allowed.
  const size_t formations = Vantor::CarSystem::CarManager::scr->positions.size();
  int bosses = 0;
  int previousHealth = 0;
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    const Template* t = ResourceLoader::FindTemplate("Levels/Level " + std::to_string(n));
    ASSERT_NE(t, nullptr);
    Entity& level = engine->Instantiate(*t);
    Frames(1);
    const LevelManager* director = level.Get<LevelManager>();
    ASSERT_NE(director, nullptr);
    ASSERT_FALSE(director->stages.empty());
    int health = 0;
    int entries = 0;
    for (const LevelManager::Stage& stage : director->stages) {
      EXPECT_GE(stage.enemyTypes.size(), 1u);
      EXPECT_LE(stage.enemyTypes.size(), formations);
      // A type without a template would leave this list shorter than the list of types.
      EXPECT_EQ(stage.enemies.size(), stage.enemyTypes.size()) << "every type has its template";
      entries += static_cast<int>(stage.enemyTypes.size());
      for (const Enemy* e : stage.enemies) health += e->health;
    }
    // The total covers the stages' entries alone; a boss is not part of it.
    EXPECT_EQ(director->totalEnemyCount, entries);
    if (director->bossType != BossType::None) {
      ++bosses;
      EXPECT_NE(director->boss(), nullptr);
    }
    // Within followOffset an enemy takes on the convoy's speed. Spawned nearer than that, it would
    // have no stretch in which the convoy catches up.
    EXPECT_GT(director->spawnDistance, EnemyManager::scr->followOffset);
    EXPECT_GT(director->obstacleSpacing, 0.0f);
    EXPECT_EQ(director->gridSize, Vec2(5, 4));
    if (n == 1) {
      EXPECT_LE(director->stages.size(), 2u);
      EXPECT_LE(entries, 4);
      EXPECT_EQ(director->bossType, BossType::None);
      for (const LevelManager::Stage& stage : director->stages)
        for (EnemyManager::EnemyType type : stage.enemyTypes) EXPECT_EQ(type, EnemyManager::EnemyType::Enemy1);
    }
    // The sum leaves out the boss, and equal sums pass: a level may match the one before but not
    // fall below it.
    EXPECT_GE(health, previousHealth);
    previousHealth = health;
    // The extra frame lets the removal finish before the next level's director is made.
    engine->Destroy(level);
    Frames(1);
  }
  EXPECT_GE(bosses, 4);
}
