#pragma once

// What the benchmarks that time the shipped game's frames share: which screen a
// frame shows (loading, garage, run, boss, result), the frames filed under each
// past its warm-up, and the counters reported per screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "app/Autopilot.h"
#include "combat/Boss.h"
#include "combat/LevelManager.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/input/InputSystem.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

namespace GameScreens {

enum class Shown { loading, garage, run, boss, result };
inline constexpr std::array<const char*, 5> kNames = {"loading", "garage", "run", "boss", "result"};
// Frames of a screen, from when it first shows, not counted.
inline constexpr int kWarmFrames = 10;

inline bool ResultPanelUp() {
  const PanelManager* panels = PanelManager::manager.get();
  if (panels == nullptr) return false;
  for (const PanelTypeHolder* holder : panels->allPanels())
    if (holder != nullptr && holder->entity().activeInHierarchy() &&
        (holder->panelType == PanelType::win || holder->panelType == PanelType::lose))
      return true;
  return false;
}

// What the frame about to be stepped shows.
inline Shown ShownNow() {
  if (GameManager::instance.get() == nullptr) return Shown::loading;
  if (ResultPanelUp()) return Shown::result;
  if (!StandardAssets::SA::IsGame()) return Shown::garage;
  const LevelManager* director = LevelManager::scr.get();
  const Boss* boss = director != nullptr ? director->boss() : nullptr;
  return boss != nullptr && boss->entity().activeInHierarchy() ? Shown::boss : Shown::run;
}

inline double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame's costs: wall time, processor time of the whole process (every
// thread, a software rasteriser's too: steadier than the wall time on a busy
// machine), of the thread that steps and draws, and heap allocations. Started
// when made, read by Stop().
class FrameTimer {
 public:
  struct Sample {
    double wallMs = 0.0, cpuMs = 0.0, mainMs = 0.0;
    uint64_t allocations = 0;
  };
  FrameTimer()
      : allocations_(AllocationCount()),
        cpu_(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID)),
        main_(CpuSeconds(CLOCK_THREAD_CPUTIME_ID)),
        start_(std::chrono::steady_clock::now()) {}
  Sample Stop() const {
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start_).count(),
            (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_) * 1000.0, (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main_) * 1000.0,
            AllocationCount() - allocations_};
  }

 private:
  uint64_t allocations_;
  double cpu_, main_;
  std::chrono::steady_clock::time_point start_;
};

struct Frames {
  std::vector<double> wallMs;
  double cpuMs = 0.0;
  double mainMs = 0.0;  // of the thread that steps and draws
  uint64_t allocations = 0;
  int seen = 0;                // frames shown, the warm-up's too
  double slowestWarmMs = 0.0;  // the slowest of the warm-up's frames

  // Files one frame; false while it is still part of the screen's warm-up.
  bool Add(const FrameTimer::Sample& frame) {
    if (++seen <= kWarmFrames) {
      slowestWarmMs = std::max(slowestWarmMs, frame.wallMs);
      return false;
    }
    wallMs.push_back(frame.wallMs);
    cpuMs += frame.cpuMs;
    mainMs += frame.mainMs;
    allocations += frame.allocations;
    return true;
  }
};
using ScreenFrames = std::array<Frames, kNames.size()>;

// The autopilot plays the level through the pointer (at most fifteen minutes),
// each frame drawn by `frame` (the engine's step and what finishes its picture),
// timed and filed under the screen it showed; `after(shown)` runs after each.
// Returns whether the level came to its result, with `won` set.
template <class Frame, class After>
bool PlayLevel(Engine& engine, InputSystem& input, ScreenFrames& screens, bool& won, Frame frame, After after) {
  Autopilot pilot(1);
  for (int64_t n = 0; n < 60 * 60 * 15 && !pilot.finished(); ++n) {
    pilot.BeforeStep(engine, input);
    const Shown shown = ShownNow();
    const FrameTimer timer;
    frame();
    const FrameTimer::Sample sample = timer.Stop();
    after(shown);
    screens[static_cast<size_t>(shown)].Add(sample);
  }
  if (pilot.results().empty()) return false;
  won = pilot.results().front().won;
  return true;
}

inline double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

// Per screen: frames, median, 95th percentile and slowest frame, the slowest of
// the warm-up, processor time (all threads; the stepping thread's) and heap
// allocations a frame.
inline void Report(benchmark::State& state, ScreenFrames& screens) {
  for (size_t i = 0; i < screens.size(); ++i) {
    Frames& s = screens[i];
    const std::string name = kNames[i];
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

}  // namespace GameScreens
