// A frame of a run against a stage of enemies, through the real game scenes
// from the shipped data: the enemies running ahead of the convoy and keeping
// pace, the look-ahead casting its seven lanes, the enemy check, the director's
// obstacle timer, and the convoy's weapons firing at them. Reports the frame
// cost and its heap allocations, and those of a hit on an enemy (bar, damage
// stages, flash, floating number) and of the kills that clear the stage and
// show the next; all must stay at zero. The weapons reach the enemies while
// they keep pace, and nobody steers the convoy clear of barrels: to keep the
// stage on the road for as many frames as the measure takes, the enemies and
// the cars get their full health back every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "AllocCounter.h"
#include "ShippedGame.h"
#include "app/EngineSetup.h"
#include "combat/Enemy.h"
#include "combat/LevelManager.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "content/ResourceLoader.h"
#include "framework/FadeScript.h"
#include "framework/SA.h"
#include "framework/SaveData.h"
#include "framework/SaveFile.h"
#include "gameflow/GameManager.h"
#include "garage/MergeManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace {

using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

void BM_StageRunFrame(benchmark::State& state) {
  const BenchDataDir data("stages-bench");
  StandardAssets::SaveData save;
  save.level = 11;  // the last level: its first stage holds four pick-ups
  for (int32_t car : {0, 0, 1, 3, 4, 2}) save.cars.Add(car);
  if (!data.Save(save, state)) return;
  {
    Engine engine;
    if (!OpenShippedGame(engine, data, state)) return;
    for (int i = 0; i < 600; ++i) {
      engine.Step(1.0f / 60.0f);
      const auto* fade = StandardAssets::FadeScript::fadeScript.get();
      const MergeManager* grid = MergeManager::scr.get();
      if (grid != nullptr && !grid->objects.empty() && fade != nullptr && !fade->animate) break;
    }
    if (!GameManager::instance.exists() || !LevelManager::scr.exists() || LevelManager::scr->stages.empty()) {
      state.SkipWithError("the game scene did not open with a level");
      return;
    }
    GameManager::instance->Play();
    // Warm: the stage's warning has come and gone, the enemies keep pace.
    for (int i = 0; i < 300; ++i) engine.Step(1.0f / 60.0f);
    const LevelManager& director = *LevelManager::scr;
    if (director.stageIndex != 0 || director.stages[0].enemies.empty()) {
      state.SkipWithError("the first stage is not running");
      return;
    }
    std::vector<std::pair<Enemy*, int32_t>> fullHealth;
    for (Enemy* e : director.stages[0].enemies) fullHealth.emplace_back(e, e->health);
    const std::vector<Car*> cars = CarManager::scr.exists() ? CarManager::scr->carList : std::vector<Car*>{};
    Enemy& target = *director.stages[0].enemies.front();
    target.OnDamage(1);

    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    TraceAllocations(true);
    for (auto _ : state) {
      for (auto& [enemy, health] : fullHealth) enemy->health = health;
      for (Car* car : cars) car->health = car->totalHealth;
      engine.Step(1.0f / 60.0f);
      ++frames;
    }
    TraceAllocations(false);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    if (director.stageIndex != 0 || director.stages[0].enemies.size() != fullHealth.size() ||
        !StandardAssets::SA::IsGame()) {
      state.SkipWithError("the stage did not stay on the road while it was measured");
      return;
    }

    // Hits that leave it alive: its health is far above their number.
    constexpr int kHits = 100;
    const uint64_t beforeHits = AllocationCount();
    for (int i = 0; i < kHits && target.health > 1; ++i) target.OnDamage(1);
    state.counters["allocs_per_hit"] = static_cast<double>(AllocationCount() - beforeHits) / kHits;

    // The stage's last kills: coins, banner, explosions, and the next stage
    // shown within the killing hit.
    const std::vector<Enemy*> living = director.stages[0].enemies;
    const uint64_t beforeKills = AllocationCount();
    for (Enemy* e : living) e->OnDamage(e->health);
    state.counters["allocs_clearing_the_stage"] = static_cast<double>(AllocationCount() - beforeKills);
    if (director.stageIndex != 1) state.SkipWithError("the next stage did not start");
  }
}
BENCHMARK(BM_StageRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
