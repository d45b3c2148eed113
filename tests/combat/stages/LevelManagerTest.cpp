/*
 * Plays whole levels built in memory and checks what the stage director does from set-up to the
 * win. A test builds a list of stages, makes the director from it and starts the run; clearing a
 * stage kills its enemies, and the last death leads on to the next stage, the boss or the win. The
 * outcome is read from the director, the HUD and the fixture's count of wins. Managers with pools
 * are created before the level, and tests that loop over cases rebuild the fixture for each one,
 * so that no state carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/CollectableManager.h"
#include "combat/HealthPack.h"
#include "combat/Obstacle.h"
#include "combat/ObstacleManager.h"
#include "combat/ParticleManager.h"
#include "platform/effects/Emitter.h"
#include "combat/stages/StageFixture.h"
#include "support/VecExpect.h"

namespace {

using StandardAssets::SA;

class Director : public StageFixture {};

// Counts the enemies visible in the hierarchy, so one under a hidden parent is not counted. Killed
// enemies leave the stage's list and drop out too.
int ShownCount(const LevelManager::Stage& stage) {
  int n = 0;
  for (const Enemy* e : stage.enemies) n += e->entity().activeInHierarchy() ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(Director, SetUpMakesEveryEnemyHiddenCountsThemAndOpensTheGarage) {
  SA::SaveData->cars.Add(static_cast<int32_t>(CarTypes::Rocket));
  std::vector<Stage> stages = Stages({2, 3, 4});
  LevelManager& director = engine->CreateEntity("Level").Add<LevelManager>();
  // The fields are filled in between Add and the first frame, since that frame is when the
  // director reads them. The saved car is likewise added beforehand.
  director.stages = std::move(stages);
  director.gridSize = {3, 2};
  Frames(1);

  EXPECT_EQ(director.totalEnemyCount, 9);
  EXPECT_EQ(director.killedEnemyCount, 0);
  EXPECT_EQ(hud->killedEnemyText->text(), "0");
  EXPECT_EQ(hud->totalEnemyText->text(), "9");
  ASSERT_EQ(director.stages.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The stages were given 2, 3 and 4 enemies, so stage i holds i + 2, and the total is 9.
    EXPECT_EQ(director.stages[i].enemies.size(), i + 2);
    EXPECT_EQ(ShownCount(director.stages[i]), 0);
    for (const Enemy* e : director.stages[i].enemies) EXPECT_EQ(e->stageIndex, static_cast<int32_t>(i));
  }
  EXPECT_EQ(director.boss(), nullptr);
  EXPECT_EQ(grid->cells.size(), 6u) << "the grid takes the level's size";
  ASSERT_EQ(grid->objects.size(), 1u) << "and the saved car is back on it";
  EXPECT_EQ(CarOf(*grid->objects[0]).carType, CarTypes::Rocket);
}

TEST_F(Director, StagesPlayInOrderAndTheLastKillWinsALevelWithoutBoss) {
  LevelManager& director = Level(Stages({2, 3, 4}));
  StartRun(director);
  const std::vector<int> sizes = {2, 3, 4};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("stage " + std::to_string(k));
    EXPECT_EQ(director.stageIndex, static_cast<int32_t>(k));
    EXPECT_EQ(ShownCount(director.stages[k]), sizes[k]);
    // Enemies of later stages already exist but stay hidden until their turn.
    for (size_t later = k + 1; later < 3; ++later) EXPECT_EQ(ShownCount(director.stages[later]), 0);
    EXPECT_EQ(wins, 0);
    Frames(1);
    ClearStage(director, k);
    EXPECT_TRUE(director.stages[k].enemies.empty());
  }
  EXPECT_EQ(wins, 1) << "the last kill of the last stage wins at once";
  EXPECT_FALSE(SA::IsGame());
  EXPECT_EQ(director.killedEnemyCount, 9);
  EXPECT_EQ(hud->killedEnemyText->text(), "9");
}

TEST_F(Director, EveryStageStartAsksForTheWarningSign) {
  LevelManager& director = Level(Stages({1, 1, 1}));
  StartRun(director);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("stage " + std::to_string(k));
    EXPECT_TRUE(warning->playing()) << "asked for at the stage's start";
    EXPECT_FALSE(warning->image->activeSelf());
    Frames(125);  // 2.08 s: past the delay
    EXPECT_TRUE(warning->image->activeSelf());
    // 80 frames are 1.33 s, enough for the sign to run out even if it came up in the last frame of
    // the wait before.
    Frames(80);  // past the 1.25 s it shows
    EXPECT_FALSE(warning->playing());
    // Cleared only once the sign has gone, so that playing() at the top of the next round can come
    // only from the new stage.
    ClearStage(director, k);
  }
  EXPECT_FALSE(warning->playing()) << "none for the win";
}

TEST_F(Director, AfterTheLastStageTheBossComesAtTheMiddleOfTheRoadSpawnDistanceAhead) {
  LevelManager& director = Level(Stages({1, 2}), BossType::Boss1, 30.0f);
  Boss* boss = director.boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(Shown(*boss));
  EXPECT_EQ(director.totalEnemyCount, 3) << "the boss is not counted";
  StartRun(director);
  ClearStage(director, 0);
  EXPECT_FALSE(Shown(*boss));
  // Moved before the last kill, because the boss is placed from the convoy's position at that
  // moment: z is 50 + 30 = 80, while x stays 0 despite the convoy's 1.5.
  anchor->node().SetPosition({1.5f, 0.0f, 50.0f});
  ClearStage(director, 1);
  EXPECT_EQ(wins, 0);
  // One past the last stage, whose index is 1: the boss has no stage entry of its own.
  EXPECT_EQ(director.stageIndex, 2);
  ASSERT_TRUE(Shown(*boss));
  ExpectVec(boss->node().position(), {0.0f, 0.0f, 80.0f});
  EXPECT_FLOAT_EQ(boss->currentSpeed(), 5.0f);
  EXPECT_EQ(hud->bossNameText->text(), "IRON TEST");
}

// The HUD swaps the kill counter for the boss's bar from the boss's first frame,
// not when the boss is made.
TEST_F(Director, TheBossBarReplacesTheKillCounterOnlyOnceTheBossShows) {
  LevelManager& director = Level(Stages({1}), BossType::Boss1);
  StartRun(director);
  // The boss exists by now but is hidden; the counter must survive these frames.
  Frames(3);
  EXPECT_TRUE(hud->killCounterUI->activeSelf());
  EXPECT_FALSE(bossBar->entity().activeSelf());
  ClearStage(director, 0);
  // The swap happens in the boss's first frame, so it cannot be checked straight after the kill.
  Frames(1);
  EXPECT_FALSE(hud->killCounterUI->activeSelf());
  EXPECT_TRUE(bossBar->entity().activeSelf());
}

TEST_F(Director, TheBossBarFallsWithEachHitAndTheBossWinsOnce) {
  ParticleManager& particles = engine->CreateEntity("Particles").Add<ParticleManager>();
  // The particle class keeps a pointer to this template, so it must outlive the filling of the
  // pool. With playOnAwake off, an emitter plays only when an explosion is asked for, which is
  // what explosions() counts.
  Template explosion{"Explosion", [](Entity& root) { root.Add<Emitter>().playOnAwake = false; }};
  ParticleManager::ParticleClass blast;
  blast.particleType = ParticleManager::ParticleType::CarExplosion;
  blast.particleTemplate = &explosion;
  // One for the enemy, one for the boss and one spare, so a wrong second explosion of the boss
  // would have an emitter to show up in.
  blast.poolCount = 3;
  particles.particleClasses.push_back(blast);
  LevelManager& director = Level(Stages({1}), BossType::Boss1);
  StartRun(director);
  ClearStage(director, 0);
  Frames(1);
  Boss& boss = *director.boss();
  auto explosions = [&] {
    int n = 0;
    for (const Emitter* e : particles.particleClasses[0].particles) n += e->isPlaying() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(explosions(), 1) << "the enemy's";
  // The boss starts with 100 health, and hits of 30 leave 70, 40, 10 and -20.
  const float fills[] = {0.7f, 0.4f, 0.1f, 0.0f};  // -0.2 shows as empty
  for (float fill : fills) {
    Frames(5);
    boss.OnDamage(30);
    EXPECT_NEAR(bossBar->fillBar1->fillAmount(), fill, 1e-5f);
    EXPECT_EQ(LastNumber(), "-30");
    ASSERT_NE(LastText(), nullptr);
    ExpectVec(LastText()->node().position(), boss.node().position());
  }
  EXPECT_EQ(wins, 1);
  EXPECT_FALSE(Shown(boss));
  // The enemy's burst is still playing about 21 frames after its death, so it counts along with
  // the boss's.
  EXPECT_EQ(explosions(), 2);
  const int32_t shown = numbers->index;
  boss.OnDamage(30);  // a projectile that was already on its way
  // Health goes on falling after death, from -20 to -50, but the death itself is not repeated.
  EXPECT_EQ(boss.health, -50);
  EXPECT_EQ(numbers->index, shown + 1) << "it still shows its number";
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(explosions(), 2) << "one explosion for the boss";
}

// Data the director cannot use never leaves a run stuck.
TEST_F(Director, StagesWithoutEnemiesArePassedOver) {
  struct Case {
    const char* what;
    std::vector<Stage> stages;
    bool withEnemyManager;
    int winsAtStart;
  };
  const Case cases[] = {
      {"a level without stages", {}, true, 1},
      {"an empty stage between two", {Of({EnemyType::Enemy1}), Of({}), Of({EnemyType::Enemy2})}, true, 0},
      {"no enemy manager in the scene", Stages({2, 2}), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Reset for each case, so that a win of the case before does not count towards this one.
    wins = 0;
    // Removed before the level is made: the director then gets no enemy templates, both stages
    // stay empty, and the run is won at its start.
    if (!c.withEnemyManager) engine->DestroyImmediate(enemies->entity());
    LevelManager& director = Level(c.stages);
    StartRun(director);
    EXPECT_EQ(wins, c.winsAtStart);
    if (c.winsAtStart == 0) {
      ClearStage(director, 0);
      // Clearing stage 0 moves the index from 0 straight to 2 within the same step.
      EXPECT_EQ(director.stageIndex, 2) << "the empty stage is passed over";
      EXPECT_EQ(ShownCount(director.stages[2]), 1);
      ClearStage(director, 2);
      EXPECT_EQ(wins, 1);
    }
  }
}

// Health packs come at the even stages from 2 on and once more with the boss,
// each 5 units short of the spawn distance ahead of the convoy at that moment;
// a level without a boss places none at its end.
TEST_F(Director, HealthPacksComeAtEvenStagesAndWithTheBoss) {
  // The case with a boss goes first and ends without a win, so the single win expected of the
  // other case is its own.
  for (const BossType boss : {BossType::Boss1, BossType::None}) {
    SCOPED_TRACE(boss == BossType::None ? "without a boss" : "with a boss");
    TearDown();
    SetUp();
    Template pack{"Pack", [](Entity& root) { root.Add<HealthPack>(); }};
    CollectableManager& packs = engine->CreateEntity("Packs").Add<CollectableManager>();
    packs.healthPackTemplate = &pack;
    packs.limit = {0.0f, 0.0f};
    LevelManager& director = Level(Stages({1, 1, 1, 1, 1, 1}), boss, 30.0f);
    std::vector<HealthPack*> made;
    engine->FindAll(made, true);
    // Three packs cover the three placements: stage 2, stage 4 and the boss. Nothing collects them
    // here, so each one placed stays visible.
    ASSERT_EQ(made.size(), 3u);
    auto placed = [&] {
      std::vector<float> z;
      for (const HealthPack* p : made)
        if (p->entity().activeInHierarchy()) z.push_back(p->node().position().z);
      // Sorted because the order of the search need not be the order of placement.
      std::sort(z.begin(), z.end());
      return z;
    };
    StartRun(director);
    // Stage k + 1 (and then the boss) starts with the convoy at 10 (k + 1).
    const std::vector<std::vector<float>> expected = {{}, {}, {45}, {45}, {45, 65}, {45, 65}};
    for (size_t k = 0; k < 6; ++k) {
      SCOPED_TRACE("stage " + std::to_string(k));
      // Stage 2 starts with the convoy at 20, which gives 20 + 30 - 5 = 45; stage 4 starts at 40
      // and gives 65; the boss comes at 60 and gives 85.
      EXPECT_EQ(placed(), expected[k]);
      // The convoy has to move before the kill, since the kill starts the next stage and places
      // its pack at once.
      anchor->node().SetPosition({0.0f, 0.0f, 10.0f * static_cast<float>(k + 1)});
      ClearStage(director, k);
    }
    if (boss == BossType::None) {
      EXPECT_EQ(placed(), (std::vector<float>{45, 65}));
      EXPECT_EQ(wins, 1);
    } else {
      EXPECT_EQ(placed(), (std::vector<float>{45, 65, 85}));
      EXPECT_EQ(wins, 0);
    }
  }
}

// With obstacleSpacing 3 an obstacle comes at 3, 6, 9 … seconds of the run,
// spawnDistance ahead of the convoy at that moment; none before the run or
// after it.
TEST_F(Director, ObstaclesComeEverySpacingWhileARunIsInProgress) {
  Template block{"Block", [](Entity& root) { root.Add<Obstacle>(); }};
  ObstacleManager& obstacles = engine->CreateEntity("Obstacles").Add<ObstacleManager>();
  obstacles.obstacleTemplates = {&block, &block};
  obstacles.limit = {0.0f, 0.0f};
  LevelManager& director = Level(Stages({1}), BossType::None, 30.0f, 3.0f);
  std::vector<Obstacle*> made;
  engine->FindAll(made, true);
  ASSERT_EQ(made.size(), 6u);
  // An obstacle leaves the pool when it is spawned, so those missing from the pool are the ones
  // out on the road.
  auto spawnedSoFar = [&] {
    return static_cast<int>(made.size()) - static_cast<int>(obstacles.obstaclePool.size());
  };
  // 400 frames are about 6.7 s, more than two spacings of 3 s, so a timer that ran before the run
  // would have shown itself.
  Frames(400);
  EXPECT_EQ(spawnedSoFar(), 0) << "none before the run";

  StartRun(director);
  mover->Run(true);
  // Frames of 1/8 s: the seconds add up exactly.
  float time = 0.0f;
  std::vector<float> times;
  std::vector<float> ahead;
  while (time < 10.0f) {
    // Taken before the frame, so that a smaller pool afterwards dates the spawn to exactly this
    // step.
    const size_t free = obstacles.obstaclePool.size();
    Frames(1, 0.125f);
    time += 0.125f;
    if (obstacles.obstaclePool.size() < free) {
      times.push_back(time);
      float z = 0.0f;
      // The convoy drives forward, so the newest obstacle is the farthest one, and the largest z
      // finds it.
      for (const Obstacle* o : made)
        if (!o->inPool()) z = std::max(z, o->node().position().z);
      ahead.push_back(z - ConvoyZ());
    }
  }
  EXPECT_EQ(times, (std::vector<float>{3.0f, 6.0f, 9.0f}));
  // The distance is measured after the convoy's move in that frame, so the obstacle must have been
  // placed from the moved position, not the one before.
  for (float a : ahead) EXPECT_NEAR(a, 30.0f, 1e-3f);

  SA::EndGame(true, 0.0f, false, true);
  // With the convoy halted it passes no more obstacles, so a changed position or count afterwards
  // points to a new spawn.
  mover->Run(false);
  auto where = [&] {
    std::vector<float> z;
    // Pooled obstacles are included, because one taken from the pool would be moved to its new
    // place.
    for (const Obstacle* o : made) z.push_back(o->node().position().z);
    return z;
  };
  const std::vector<float> before = where();
  const int spawned = spawnedSoFar();
  Frames(400);
  EXPECT_EQ(where(), before) << "none after the run";
  EXPECT_EQ(spawnedSoFar(), spawned);
}
