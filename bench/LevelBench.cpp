// A whole level played headless by the autopilot through the pointer, from a
// save on the busiest level with a strong convoy (and, apart, with one car, to lose it): the real scenes from the
// shipped data, every frame's simulation timed. Reports the heap allocations
// per frame of the run, through operator new and through the physics library's
// own hook (both must stay at zero: every pool exists before the first frame),
// those of the frame that ends the run apart (it writes the save file and
// sends the level-end events), the deepest the physics query tree was in the
// run (a balanced tree of the level's colliders is about 8 deep; Bullet walks
// 64 levels without allocating), the median simulation time of a frame of the
// busiest stage, and how much faster than real time the level plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "AllocCounter.h"
#include "ShippedGame.h"
#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "combat/LevelManager.h"
#include "content/ResourceLoader.h"
#include "framework/SA.h"
#include "framework/SaveData.h"
#include "framework/SaveFile.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/AtomicFile.h"

namespace {

void PlayLevel(benchmark::State& state, const StandardAssets::SaveData& start) {
  const BenchDataDir data("level-bench");
  if (!data.Save(start, state)) return;
  CountPhysicsAllocations();
  for (auto _ : state) {
    Engine engine;
    if (!OpenShippedGame(engine, data, state)) return;
    InputSystem& input = InputSystem::Install(engine);
    Autopilot pilot(1);
    using Clock = std::chrono::steady_clock;
    std::map<int, std::vector<double>> stageFrames;  // microseconds, by stage
    std::map<int, size_t> stageSize;                 // enemies of each stage when it began
    double levelSeconds = 0.0, levelGameSeconds = 0.0;  // garage, run and result
    uint64_t runAllocations = 0, runPhysicsAllocations = 0;
    uint64_t endAllocations = 0;  // the frame that ends the run: the save file is written, the level-end events sent
    int64_t runFrames = 0;
    int queryTreeDepth = 0;
    for (int64_t frame = 0; frame < 60 * 60 * 15 && !pilot.finished(); ++frame) {
      pilot.BeforeStep(engine, input);
      const bool inRun = StandardAssets::SA::IsGame();
      const uint64_t allocs = AllocationCount();
      const uint64_t physicsAllocs = PhysicsAllocationCount();
      TraceAllocations(inRun);
      const auto begin = Clock::now();
      engine.Step(1.0f / 60.0f);
      TraceAllocations(false);
      const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
      levelSeconds += seconds;
      levelGameSeconds += 1.0 / 60.0;
      if (!inRun) continue;
      if (StandardAssets::SA::IsGame()) {
        runAllocations += AllocationCount() - allocs;
        runPhysicsAllocations += PhysicsAllocationCount() - physicsAllocs;
      } else {
        endAllocations += AllocationCount() - allocs + PhysicsAllocationCount() - physicsAllocs;
      }
      ++runFrames;
      if (const PhysicsWorld* physics = PhysicsWorld::Of(engine))
        queryTreeDepth = std::max(queryTreeDepth, physics->queryTreeDepth());
      if (const LevelManager* director = LevelManager::scr.get()) {
        const int stage = director->stageIndex;
        if (stage < static_cast<int>(director->stages.size()))
          stageSize.try_emplace(stage, director->stages[static_cast<size_t>(stage)].enemies.size());
        stageFrames[stage].push_back(seconds * 1e6);
      }
    }
    if (pilot.results().empty() || runFrames == 0) {
      state.SkipWithError("the level did not finish");
      return;
    }
    int busiest = 0;
    size_t most = 0;
    for (const auto& [stage, size] : stageSize)
      if (size > most) most = size, busiest = stage;
    std::vector<double>& frames = stageFrames[busiest];
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
    state.counters["level"] = BenchLevel();
    state.counters["won"] = pilot.results().front().won ? 1 : 0;
    state.counters["run_frames"] = static_cast<double>(runFrames);
    state.counters["allocs_per_frame"] = static_cast<double>(runAllocations) / static_cast<double>(runFrames);
    state.counters["physics_allocs_per_frame"] =
        static_cast<double>(runPhysicsAllocations) / static_cast<double>(runFrames);
    state.counters["allocs_ending_the_run"] = static_cast<double>(endAllocations);
    state.counters["query_tree_depth"] = queryTreeDepth;
    state.counters["busiest_stage"] = busiest;
    state.counters["busiest_stage_enemies"] = static_cast<double>(most);
    state.counters["busiest_frame_median_us"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["times_real_time"] = levelSeconds > 0.0 ? levelGameSeconds / levelSeconds : 0.0;
  }
}
void BM_BusiestLevel(benchmark::State& state) { PlayLevel(state, BusiestLevelSave()); }
BENCHMARK(BM_BusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same level with one plain car, which the autopilot loses: the frame that
// ends a lost run (one save fewer, the losing events and panel).
void BM_LostLevel(benchmark::State& state) {
  StandardAssets::SaveData save;
  save.level = BenchLevel() - 1;
  save.coins = 0;  // nothing to buy more cars with in the garage
  save.cars.Add(0);
  PlayLevel(state, save);
}
BENCHMARK(BM_LostLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
