// The shipped game's own frames drawn offscreen at the 720 x 1280 reference:
// the autopilot plays the busiest level (BenchLevel(), Level 12) through the
// pointer from a save with a strong convoy, from the boot's loading screen
// through the garage and the run to the result panel. Every frame is stepped,
// drawn and finished on the GPU (glFinish), timed, and filed under the screen
// it showed: loading, garage, run, boss, result. The first frames of each
// screen are its warm-up (the scene is built, buffers grow) and are left out.
// Reports per screen the median and 95th-percentile frame time, the processor
// time a frame takes on every thread (the rasteriser's too: steadier than wall
// time on a busy machine) and on the thread that steps the game and hands the
// GPU its work (a software renderer shades vertices and sorts triangles into
// tiles there before its own threads fill them), the heap allocations of a warm frame, the slowest
// frame and the slowest of the warm-up's; and the glyphs the run rasterised
// after its first frame.
//
// Software rendering is measured on two cores (LP_NUM_THREADS=2 unless set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "ShippedGame.h"
#include "app/Autopilot.h"
#include "combat/Boss.h"
#include "combat/LevelManager.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "platform/core/Entity.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

namespace {

enum class Shown { loading, garage, run, boss, result };
constexpr std::array<const char*, 5> kShownNames = {"loading", "garage", "run", "boss", "result"};
// Frames of a screen, from when it first shows, not counted.
constexpr int kWarmFrames = 10;

bool ResultPanelUp() {
  const PanelManager* panels = PanelManager::manager.get();
  if (panels == nullptr) return false;
  for (const PanelTypeHolder* holder : panels->allPanels())
    if (holder != nullptr && holder->entity().activeInHierarchy() &&
        (holder->panelType == PanelType::win || holder->panelType == PanelType::lose))
      return true;
  return false;
}

// What the frame about to be stepped shows.
Shown ShownNow() {
  if (GameManager::instance.get() == nullptr) return Shown::loading;
  if (ResultPanelUp()) return Shown::result;
  if (!StandardAssets::SA::IsGame()) return Shown::garage;
  const LevelManager* director = LevelManager::scr.get();
  const Boss* boss = director != nullptr ? director->boss() : nullptr;
  return boss != nullptr && boss->entity().activeInHierarchy() ? Shown::boss : Shown::run;
}

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct ScreenFrames {
  std::vector<double> wallMs;
  double cpuMs = 0.0;
  double mainMs = 0.0;  // of the thread that steps and draws
  uint64_t allocations = 0;
  int seen = 0;  // frames shown, the warm-up's too
  double slowestWarmMs = 0.0;  // the slowest of the warm-up's frames
};

double Quantile(std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

void BM_ShippedGameFrames720x1280(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  std::string why;
  auto context = GlContext::CreateOffscreen(&why);
  if (context == nullptr) {
    state.SkipWithError(("no GL context: " + why).c_str());
    return;
  }
  const BenchDataDir data("render-bench");
  if (!data.Save(BusiestLevelSave(), state)) return;
  for (auto _ : state) {
    std::array<ScreenFrames, kShownNames.size()> screens;
    int runGlyphs = 0, firstRunGlyphs = -1;
    bool won = false;
    {
      Engine engine;
      if (!OpenShippedGame(engine, data, state, 720, 1280)) return;
      OffscreenTarget target(Screen::width(), Screen::height());
      RenderSystem& drawing = RenderSystem::Install(engine);
      drawing.SetTarget(&target);
      InputSystem& input = InputSystem::Install(engine);
      Autopilot pilot(1);
      for (int64_t frame = 0; frame < 60 * 60 * 15 && !pilot.finished(); ++frame) {
        pilot.BeforeStep(engine, input);
        const Shown shown = ShownNow();
        ScreenFrames& s = screens[static_cast<size_t>(shown)];
        const uint64_t allocations = AllocationCount();
        const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.0f / 60.0f);
        Renderer::Finish();
        const auto end = std::chrono::steady_clock::now();
        const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        const double main = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
        if (shown == Shown::run || shown == Shown::boss) {
          const int glyphs = drawing.renderer().stats().glyphsRasterised;
          if (firstRunGlyphs < 0) firstRunGlyphs = glyphs;
          runGlyphs = glyphs - firstRunGlyphs;
        }
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        if (++s.seen <= kWarmFrames) {
          s.slowestWarmMs = std::max(s.slowestWarmMs, ms);
          continue;
        }
        s.wallMs.push_back(ms);
        s.cpuMs += cpu * 1000.0;
        s.mainMs += main * 1000.0;
        s.allocations += AllocationCount() - allocations;
      }
      won = !pilot.results().empty() && pilot.results().front().won;
      if (pilot.results().empty()) {
        state.SkipWithError("the level did not finish");
        return;
      }
      drawing.SetTarget(nullptr);
      drawing.drawing = false;
    }
    state.counters["level"] = BenchLevel();
    state.counters["won"] = won ? 1 : 0;
    state.counters["run_glyphs_rasterised"] = runGlyphs;
    for (size_t i = 0; i < screens.size(); ++i) {
      ScreenFrames& s = screens[i];
      const std::string name = kShownNames[i];
      std::sort(s.wallMs.begin(), s.wallMs.end());
      const double frames = static_cast<double>(s.wallMs.size());
      state.counters[name + "_frames"] = frames;
      state.counters[name + "_median_ms"] = Quantile(s.wallMs, 0.5);
      state.counters[name + "_p95_ms"] = Quantile(s.wallMs, 0.95);
      // The slowest frame past the warm-up: a stall (a shader compiled, glyphs rasterised) shows here.
      state.counters[name + "_max_ms"] = s.wallMs.empty() ? 0.0 : s.wallMs.back();
      state.counters[name + "_warmup_max_ms"] = s.slowestWarmMs;
      state.counters[name + "_cpu_ms"] = frames > 0 ? s.cpuMs / frames : 0.0;
      state.counters[name + "_main_thread_ms"] = frames > 0 ? s.mainMs / frames : 0.0;
      state.counters[name + "_allocs_per_frame"] = frames > 0 ? static_cast<double>(s.allocations) / frames : 0.0;
    }
  }
}
BENCHMARK(BM_ShippedGameFrames720x1280)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
