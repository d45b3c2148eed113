/*
 * Builds a level's enemies, boss and garage grid and loads the convoy in Start, then runs the
 * stages as a chain: Play starts the current one, and CompleteStage moves stageIndex on and starts
 * the next, brings the boss or wins the level. StartStage and CompleteStage call each other, so
 * stages without enemies are passed through within one call. Update runs beside this chain and
 * only places obstacles. Positions are taken from the convoy's z at the moment something is
 * placed.
 */
#include "combat/LevelManager.h"

#include <charconv>
#include <string>
#include <string_view>

#include "combat/Boss.h"
#include "combat/CollectableManager.h"
#include "combat/Enemy.h"
#include "combat/ObstacleManager.h"
#include "convoy/CarManager.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/UIManager.h"
#include "garage/MergeManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/PoolFill.h"
#include "platform/core/Time.h"
#include "presentation/WarningScript.h"

using StandardAssets::SA;
using Vantor::CarSystem::CarManager;

void LevelManager::Start() {
  MakeEnemies();
  MakeBoss();
  if (MergeManager* grid = MergeManager::scr.get())
    grid->PrepareGrid(gridSize);
  else
    Log::Error("LevelManager: no merge grid in the scene; the garage stays empty");
  if (UIManager* hud = UIManager::scr.get()) hud->UpdateKillCounter();
  if (CarManager* convoy = CarManager::scr.get())
    convoy->Load();
  else
    Log::Error("LevelManager: no convoy manager in the scene; the saved cars stay in the save");
}

void LevelManager::MakeEnemies() {
  const EnemyManager* enemies = EnemyManager::scr.get();
  if (enemies == nullptr && !stages.empty()) Log::Error("LevelManager: no enemy manager in the scene; the stages stay empty");
  for (size_t i = 0; i < stages.size(); ++i) {
    Stage& stage = stages[i];
    // Room for every enemy of the stage now: dying removes from the list, nothing adds to it.
    stage.enemies.reserve(stage.enemyTypes.size());
    if (enemies == nullptr) continue;
    for (EnemyManager::EnemyType type : stage.enemyTypes) {
      const Template* recipe = enemies->GetTemplate(type);
      if (recipe == nullptr) {
        Log::Error("LevelManager: the enemy manager has no template for enemy type " +
                   std::to_string(static_cast<int>(type) + 1) + "; the stage goes without it");
        continue;
      }
      const PoolSource source{"LevelManager", "Enemy", "the stage goes without it"};
      if (Enemy* enemy = MakeFromTemplate<Enemy>(node(), *recipe, source)) {
        // The enemy joins the list of the stage whose index it gets here, so the list follows the
        // order of enemyTypes with the failed ones left out.
        enemy->Init(static_cast<int32_t>(i));
        // Only enemies really made are counted, so a missing template lowers the total as well.
        totalEnemyCount += 1;
      }
    }
  }
}

void LevelManager::MakeBoss() {
  if (bossType == EnemyManager::BossType::None) return;
  const EnemyManager* enemies = EnemyManager::scr.get();
  const Template* recipe = enemies != nullptr ? enemies->GetTemplate(bossType) : nullptr;
  if (recipe == nullptr) {
    Log::Error("LevelManager: no template for the level's boss; the level is won at its last kill");
    return;
  }
  lvlBoss = MakeFromTemplate<Boss>(node(), *recipe, {"LevelManager", "Boss", "the level is won at its last kill"});
  if (lvlBoss != nullptr) lvlBoss->Init();
}

float LevelManager::ConvoyZ() const {
  // Without a convoy, distances are measured from the world origin.
  const CarManager* convoy = CarManager::scr.get();
  return convoy != nullptr ? convoy->node().position().z : 0.0f;
}

void LevelManager::Play() { StartStage(stageIndex); }

void LevelManager::StartStage(int32_t index) {
  // With no stages, index 0 is already out of range: CompleteStage(-1) sets stageIndex to 0, finds
  // no stage there and goes on to the boss or the win.
  if (index < 0 || static_cast<size_t>(index) >= stages.size()) {
    // A level without stages goes straight to its boss (or its win).
    CompleteStage(static_cast<int32_t>(stages.size()) - 1);
    return;
  }
  Stage& stage = stages[static_cast<size_t>(index)];
  const float z0 = ConvoyZ() + spawnDistance;
  for (size_t j = 0; j < stage.enemies.size(); ++j) stage.enemies[j]->Spawn({0.0f, 0.0f, z0}, static_cast<int32_t>(j));

  // The prefix takes 20 characters and an int32_t at most 11 with its sign, so 48 is enough and
  // to_chars cannot run out of room. The text is built on the stack, without a string allocation.
  char line[48] = "LevelManager: stage ";
  const size_t prefix = std::char_traits<char>::length(line);
  const char* end = std::to_chars(line + prefix, line + sizeof(line), index).ptr;
  Log::Debug(std::string_view(line, static_cast<size_t>(end - line)));

  // Stage 0 is even too, so the first test keeps it out; indexes 2, 4 and 6 get a pack.
  if (index >= 1 && index % 2 == 0) SpawnHealth();
  if (WarningScript* warning = WarningScript::scr.get())
    warning->Play(kWarningTime, kWarningDelay);
  else
    Log::Warning("LevelManager: no warning sign in the scene");

  // A stage whose enemies could not be made would never end: it ends at once.
  if (stage.enemies.empty()) {
    Log::Warning("LevelManager: a stage without enemies is passed over");
    // Keep this last: it may start the next stage before it returns, and anything after it would
    // run with stageIndex already moved on.
    CompleteStage(index);
  }
}

void LevelManager::CompleteStage(int32_t completedStageIndex) {
  // With 3 stages, completing 1 gives 2, which is started; completing 2 gives 3, which is past the
  // end and leads to the boss or the win.
  stageIndex = completedStageIndex + 1;
  if (static_cast<size_t>(stageIndex) < stages.size()) {
    StartStage(stageIndex);
    return;
  }
  if (lvlBoss == nullptr) {
    if (GameManager* game = GameManager::instance.get())
      game->Win();
    else
      Log::Warning("LevelManager: no game manager in the scene to win the level");
    return;
  }
  // No warning sign for the boss.
  lvlBoss->Spawn({0.0f, 0.0f, ConvoyZ() + spawnDistance});
  SpawnHealth();
}

void LevelManager::SpawnHealth() {
  if (CollectableManager* packs = CollectableManager::scr.get())
    packs->SpawnHealth(ConvoyZ() + spawnDistance - kHealthNearer);
  else
    Log::Warning("LevelManager: no health packs in the scene");
}

void LevelManager::Update() {
  if (!SA::IsGame()) return;
  obstacleTimer += Time::deltaTime();
  if (obstacleTimer < obstacleSpacing) return;
  // Set back before the manager is looked up, so a scene without obstacles warns once per spacing
  // and not every frame. The overshoot is dropped: with a spacing of 2, a timer at 2.01 restarts
  // from 0, not 0.01.
  obstacleTimer = 0.0f;
  if (ObstacleManager* obstacles = ObstacleManager::scr.get())
    obstacles->SpawnObstacle(ConvoyZ() + spawnDistance);
  else
    Log::Warning("LevelManager: no obstacles in the scene");
}
