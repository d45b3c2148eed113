#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "combat/EnemyManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"

class Boss;
class Enemy;

// The director of one level, carried by the level template: its stages (waves
// of enemies), its boss, how far ahead of the convoy things appear, how often
// obstacles come and the size of the garage grid.
//
// Before the level's first frame it makes every enemy of every stage and the
// boss, all hidden, counts the enemies, builds the garage grid and restores the
// saved cars. When the run starts it shows stage 0; a stage ends when its last
// enemy dies and the next one is shown; after the last stage the boss comes and
// its death wins the level (a level without a boss is won at the last kill).
// While a run is in progress an obstacle comes every obstacleSpacing seconds;
// health packs come at even stages from 2 on and with the boss.
//
// Pool: one enemy per entry of each stage's enemyTypes and the boss, made in
// Start as children of this node, in stage and list order; each enemy's Init
// hides it and puts it in its stage's enemies.
// Full: an enemy plays its one stage and is never handed out again; a run
// makes no enemy, so a stage has the enemies made for it and no more.
class LevelManager : public Behaviour {
 public:
  struct Stage {
    std::vector<EnemyManager::EnemyType> enemyTypes;  // one per enemy, in formation order
    std::vector<Enemy*> enemies;  // the living ones: filled before the first frame, emptied as they die
  };

  static inline SceneSingleton<LevelManager> scr;

  std::vector<Stage> stages;  // in play order
  EnemyManager::BossType bossType = EnemyManager::BossType::None;
  float spawnDistance = 0.0f;    // ahead of the convoy along +z: enemies, the boss, obstacles
  float obstacleSpacing = 0.0f;  // seconds between two obstacles
  Vec2 gridSize{5, 4};           // columns and rows of the garage grid
  int32_t stageIndex = 0;
  int32_t totalEnemyCount = 0;  // every stage's enemies (not the boss)
  int32_t killedEnemyCount = 0;

  // The run starts: the current stage is shown.
  void Play();
  void StartStage(int32_t stageIndex);
  // Called by the dying enemy that empties its stage: the next stage, the boss or the win.
  void CompleteStage(int32_t completedStageIndex);

  Boss* boss() const { return lvlBoss; }

  // A stage starts with the warning sign shown after kWarningDelay for kWarningTime seconds.
  static constexpr float kWarningTime = 1.25f;
  static constexpr float kWarningDelay = 2.0f;
  // Health packs are placed this much nearer than spawnDistance.
  static constexpr float kHealthNearer = 5.0f;
  // The convoy's formation table has formations for 1 to 10 members; a stage
  // of n enemies uses the one for n.
  static constexpr size_t kMostEnemiesPerStage = 10;

 protected:
  void Awake() override { scr.Set(*this); }
  // Level set-up.
  void Start() override;
  // The obstacle timer, only while a run is in progress.
  void Update() override;

 private:
  void MakeEnemies();
  void MakeBoss();
  float ConvoyZ() const;
  // A health pack kHealthNearer short of the spawn distance.
  void SpawnHealth();

  float obstacleTimer = 0.0f;
  Boss* lvlBoss = nullptr;
};
