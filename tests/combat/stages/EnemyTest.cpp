#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/EnemyTrigger.h"
#include "convoy/MovementController.h"
#include "combat/stages/StageFixture.h"
#include "support/VecExpect.h"

namespace {

using StandardAssets::SA;

class Enemies : public StageFixture {};

}  // namespace

TEST_F(Enemies, AStageTakesTheConvoysFormationForItsSize) {
  LevelManager& director = Level(Stages({3}), BossType::None, 30.0f);
  anchor->node().SetPosition({0.0f, 0.0f, 12.0f});
  StartRun(director);
  const std::vector<Vec3>& slots = convoy->positions[2].positions;
  const std::vector<Enemy*>& stage = director.stages[0].enemies;
  ASSERT_EQ(stage.size(), 3u);
  for (size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE("slot " + std::to_string(j));
    EXPECT_TRUE(Shown(*stage[j]));
    ExpectVec(stage[j]->node().position(), slots[j] + Vec3(0.0f, 0.0f, 42.0f));
    EXPECT_FLOAT_EQ(stage[j]->formationX(), slots[j].x);
    EXPECT_FLOAT_EQ(stage[j]->formationZ(), slots[j].z);
    EXPECT_FLOAT_EQ(stage[j]->currentSpeed(), 5.0f);
  }
}

// Enemies (followOffset plus their formation z) and the boss (followOffset
// alone) run at 5 until the convoy, at 10, draws that near, then reach its
// speed within half a second and keep it.
TEST_F(Enemies, RunnersMatchTheConvoysSpeedOnceItIsNear) {
  struct Case {
    const char* what;
    bool boss;
    float startZ;
    float near;  // distance below which the speed-up starts
  };
  const Case cases[] = {{"an enemy two units ahead in its formation", false, 2.0f, 10.0f},
                        {"the boss", true, 0.0f, 8.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    convoy->positions[0].positions[0] = {0.0f, 0.0f, c.startZ};
    LevelManager& director = Level(Stages({1}), c.boss ? BossType::Boss1 : BossType::None, 20.0f);
    StartRun(director);
    if (c.boss) ClearStage(director, 0);
    const Behaviour& runner = c.boss ? static_cast<const Behaviour&>(*director.boss()) : *director.stages[0].enemies[0];
    auto speedOf = [&] {
      return c.boss ? director.boss()->currentSpeed() : director.stages[0].enemies[0]->currentSpeed();
    };
    mover->Run(true);
    float sped = -1.0f;  // time the speed first left 5
    float time = 0.0f;
    for (int step = 0; step < 500; ++step) {
      const float ahead = runner.node().position().z - ConvoyZ();
      Frames(1, 0.02f);
      time += 0.02f;
      const float speed = speedOf();
      if (sped < 0.0f && speed != 5.0f) {
        sped = time;
        // The distance it measured this step: where it stood, against the convoy after its move.
        EXPECT_LT(ahead - 10.0f * 0.02f, c.near);
        EXPECT_GE(ahead - 0.1f + 1e-3f, c.near) << "it started at the first step inside";
      }
      if (sped < 0.0f) continue;
      if (time >= sped + 0.5f - 1e-4f) {
        EXPECT_FLOAT_EQ(speed, 10.0f) << "at " << time << " s";
      }
      EXPECT_LE(speed, 10.0f + 1e-4f);
    }
    EXPECT_GT(sped, 0.0f) << "the convoy drew near";
  }
}

// An obstacle in the look-ahead sends every enemy toward one side of the road:
// the left limit for one right of the middle, the right limit otherwise.
TEST_F(Enemies, AnObstacleAheadSendsEveryEnemyToOneSide) {
  struct Case {
    float obstacleX;
    float goal;  // before the enemy's own formation x
  };
  const Case cases[] = {{1.5f, -2.0f}, {-1.5f, 2.0f}, {0.0f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("obstacle at x " + std::to_string(c.obstacleX));
    TearDown();
    SetUp();
    LevelManager& director = Level(Stages({2}), BossType::None, 12.0f);
    Frames(2);
    EXPECT_FALSE(enemies->dodge) << "a clear road";
    StartRun(director);
    Entity& obstacle = engine->CreateEntity("Obstacle");
    obstacle.SetLayer(kObstacleLayer);
    obstacle.node().SetPosition({c.obstacleX, 0.5f, 8.0f + 6.0f});  // followOffset + 6 ahead of the convoy
    obstacle.Add<Collider>(Collider::Box{{}, {1.0f, 1.0f, 1.0f}});
    Frames(1, 0.02f);
    EXPECT_TRUE(enemies->dodge);
    EXPECT_FLOAT_EQ(enemies->dodgeTarget, c.goal);
    ExpectVec(enemies->node().position(), {0.0f, 0.0f, 8.0f});
    for (const Enemy* e : director.stages[0].enemies) {
      const float x = e->node().position().x;
      Frames(1, 0.02f);
      const float goal = c.goal + e->formationX();
      EXPECT_NEAR(e->node().position().x, x + (goal - x) * 0.02f, 1e-4f);
    }
    engine->DestroyImmediate(obstacle);
    Frames(1, 0.02f);
    EXPECT_FALSE(enemies->dodge) << "the road is clear again";
  }
}

TEST_F(Enemies, WithoutObstaclesEnemiesDriftAfterTheConvoyAndFaceDownTheRoad) {
  LevelManager& director = Level(Stages({2}), BossType::None, 12.0f);
  StartRun(director);
  anchor->node().SetPosition({1.0f, 0.0f, 0.0f});
  Enemy& enemy = *director.stages[0].enemies[1];
  const float before = enemy.node().position().x;
  Frames(1, 0.02f);
  const float goal = 1.0f + enemy.formationX();
  EXPECT_NEAR(enemy.node().position().x, before + (goal - before) * 0.02f * 0.5f, 1e-4f);
  Frames(600, 0.02f);
  EXPECT_NEAR(enemy.node().position().x, goal, 0.01f);
  EXPECT_GT(enemy.node().forward().z, 0.999f) << "settled, it faces straight down the road";
}

// 10 health hit for 4 four times: the bar shows 0.6, 0.2 and empty; it dies
// once, on the third hit, paying once and counting once.
TEST_F(Enemies, AnEnemyDiesOnceAndPaysOnce) {
  LevelManager& director = Level({Of({EnemyType::Enemy1}), Of({EnemyType::Enemy2})});
  StartRun(director);
  Enemy& enemy = *director.stages[0].enemies[0];
  const HealthBar& bar = *enemy.entity().GetInChildren<HealthBar>(true);
  const HitFlash& flash = *enemy.highlight;
  const int32_t coins = SA::SaveData->coins;
  struct Hit {
    float fill;
    bool dead;
  };
  const Hit hits[] = {{0.6f, false}, {0.2f, false}, {0.0f, true}, {0.0f, true}};
  int32_t shown = numbers->index;
  for (const Hit& h : hits) {
    Frames(1);
    enemy.OnDamage(4);
    EXPECT_NEAR(bar.fillBar1->fillAmount(), h.fill, 1e-5f);
    EXPECT_EQ(enemy.isDead, h.dead);
    EXPECT_TRUE(flash.isFlashing());
    EXPECT_EQ(numbers->index, ++shown) << "a number for every hit, after death too";
    EXPECT_EQ(LastNumber(), "-4");
  }
  EXPECT_EQ(enemy.health, -6);
  EXPECT_FALSE(Shown(enemy));
  EXPECT_EQ(SA::SaveData->coins, coins + 1) << "its reward, once";
  EXPECT_EQ(director.killedEnemyCount, 1);
  EXPECT_EQ(director.stageIndex, 1) << "its stage ended once";
  EXPECT_EQ(wins, 0);
}

TEST_F(Enemies, TheLastDeathOfAStageShowsTheNextBeforeTheCounterCountsIt) {
  LevelManager& director = Level(Stages({1, 2}));
  StartRun(director);
  ClearStage(director, 0);
  for (const Enemy* e : director.stages[1].enemies) {
    const ShownRecorder& seen = *e->Get<ShownRecorder>();
    EXPECT_EQ(seen.killsWhenShown, 0);
    EXPECT_EQ(seen.counterWhenShown, "0");
  }
  EXPECT_EQ(hud->killedEnemyText->text(), "1");
}

// The trigger looks every half second while a run is in progress: the convoy
// may fire from the first look after an enemy comes within range and stops at
// the first look after none is left.
TEST_F(Enemies, TheTriggerLetsTheConvoyFireWhileAnEnemyIsInRange) {
  EnemyTrigger& trigger = engine->CreateEntity("Enemy Trigger", &anchor->node()).Add<EnemyTrigger>();
  trigger.layerMask = LayerBits::Of(kEnemyLayer);
  trigger.radius = 5.0f;
  trigger.interval = 0.5f;
  Entity& target = engine->CreateEntity("Target");
  target.SetLayer(kEnemyLayer);
  target.node().SetPosition({0.0f, 0.0f, 3.0f});
  target.Add<Collider>(Collider::Sphere{{}, 0.5f});
  Frames(60);
  EXPECT_FALSE(convoy->canAttack) << "no look before the run";

  SA::StartGame(true);
  auto secondsUntil = [&](bool value) {
    for (int frame = 1; frame <= 120; ++frame) {
      Frames(1);
      if (convoy->canAttack == value) return static_cast<float>(frame) / 60.0f;
    }
    return -1.0f;
  };
  const float first = secondsUntil(true);
  EXPECT_GE(first, 0.5f - 1e-4f) << "not before the first look";
  EXPECT_LE(first, 0.5f + 2.0f / 60.0f);
  target.SetActive(false);
  const float stop = secondsUntil(false);
  EXPECT_GT(stop, 0.0f);
  EXPECT_LE(stop, 0.5f + 2.0f / 60.0f);

  target.SetActive(true);
  SA::EndGame(true, 0.0f, false, true);
  Frames(90);
  EXPECT_FALSE(convoy->canAttack) << "after the run the last value stays";
}
