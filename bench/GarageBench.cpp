// A garage frame while a finger drags a car token: the real game scenes from the
// shipped data, the pointer fed through the input system as a finger would, the
// token following the pointer's deltas and the footprint rays finding the cells
// under it. Reports the frame cost and its heap allocations, which must stay at zero.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "AllocCounter.h"
#include "ShippedGame.h"
#include "app/EngineSetup.h"
#include "content/ResourceLoader.h"
#include "framework/FadeScript.h"
#include "framework/SaveData.h"
#include "framework/SaveFile.h"
#include "garage/CellObject.h"
#include "garage/MergeManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/AtomicFile.h"

namespace {

void BM_GarageDragFrame(benchmark::State& state) {
  const BenchDataDir data("garage-bench");
  StandardAssets::SaveData save;
  for (int32_t car : {0, 0, 1, 3, 4, 2}) save.cars.Add(car);
  if (!data.Save(save, state)) return;
  {
    Engine engine;
    if (!OpenShippedGame(engine, data, state)) return;
    InputSystem& input = InputSystem::Install(engine);
    for (int i = 0; i < 600; ++i) {
      engine.Step(1.0f / 60.0f);
      const auto* fade = StandardAssets::FadeScript::fadeScript.get();
      const MergeManager* grid = MergeManager::scr.get();
      if (grid != nullptr && !grid->objects.empty() && fade != nullptr && !fade->animate) break;
    }
    MergeManager* grid = MergeManager::scr.get();
    if (grid == nullptr || grid->objects.empty() || Camera::main() == nullptr) {
      state.SkipWithError("the garage did not open with the saved cars");
      return;
    }
    const Vec3 at = Camera::main()->WorldToScreenPoint(grid->objects.front()->node().position());
    Vec2 pointer{at.x, at.y};
    input.PointerMoved(pointer);
    input.PointerDown(pointer);
    // Warm: the drag begins past its threshold, the token lifts and follows.
    int64_t frame = 0;
    auto step = [&] {
      pointer.x += (frame / 40) % 2 == 0 ? 2.0f : -2.0f;
      input.PointerMoved(pointer);
      engine.Step(1.0f / 60.0f);
      ++frame;
    };
    for (int i = 0; i < 120; ++i) step();
    if (!grid->draggingObject) {
      state.SkipWithError("the finger did not pick the token up");
      return;
    }
    const uint64_t allocsBefore = AllocationCount();
    const int64_t first = frame;
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(frame - first);
    input.PointerUp(pointer);
    engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_GarageDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
