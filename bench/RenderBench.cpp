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

#include <cstdlib>
#include <string>

#include "GameScreens.h"
#include "ShippedGame.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace {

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
    GameScreens::ScreenFrames screens;
    int runGlyphs = 0, firstRunGlyphs = -1;
    bool won = false;
    {
      Engine engine;
      if (!OpenShippedGame(engine, data, state, 720, 1280)) return;
      OffscreenTarget target(Screen::width(), Screen::height());
      RenderSystem& drawing = RenderSystem::Install(engine);
      drawing.SetTarget(&target);
      InputSystem& input = InputSystem::Install(engine);
      const bool finished = GameScreens::PlayLevel(
          engine, input, screens, won,
          [&] {
            engine.Step(1.0f / 60.0f);
            Renderer::Finish();
          },
          [&](GameScreens::Shown shown) {
            if (shown != GameScreens::Shown::run && shown != GameScreens::Shown::boss) return;
            const int glyphs = drawing.renderer().stats().glyphsRasterised;
            if (firstRunGlyphs < 0) firstRunGlyphs = glyphs;
            runGlyphs = glyphs - firstRunGlyphs;
          });
      if (!finished) {
        state.SkipWithError("the level did not finish");
        return;
      }
      drawing.SetTarget(nullptr);
      drawing.drawing = false;
    }
    state.counters["level"] = BenchLevel();
    state.counters["won"] = won ? 1 : 0;
    state.counters["run_glyphs_rasterised"] = runGlyphs;
    GameScreens::Report(state, screens);
  }
}
BENCHMARK(BM_ShippedGameFrames720x1280)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
