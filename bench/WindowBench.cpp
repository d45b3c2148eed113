// The shipped game's frames in a real 720 x 1280 window, as a player's window
// draws them: the autopilot plays the busiest level (BenchLevel(), Level 12)
// from the boot's loading screen to the result panel, and every frame is timed
// from the window's events through the engine's step and drawing to the swap,
// the GPU finished. The window takes the game's own multisampling choice
// (automatic: none on a software renderer). Frames are filed per screen as in
// the offscreen benchmark.
//
// Needs a display: `make bench` starts a virtual one (xvfb-run) when there is
// none. Software rendering is measured on two cores (LP_NUM_THREADS=2 unless set).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GameScreens.h"
#include "ShippedGame.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace {

void BM_ShippedGameWindow720x1280(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  Window::Settings settings;
  settings.width = 720;
  settings.height = 1280;
  settings.resizable = false;
  settings.multisampling = Window::Multisampling::Automatic;
  std::string why;
  std::unique_ptr<Window> window = Window::Create(settings, &why);
  if (window == nullptr) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  if (window->drawableWidth() != 720 || window->drawableHeight() != 1280) {
    state.SkipWithError(("the display fits the window to " + std::to_string(window->drawableWidth()) + "x" +
                         std::to_string(window->drawableHeight()) + ", not 720x1280")
                            .c_str());
    return;
  }
  window->SetVSync(0);
  const BenchDataDir data("window-bench");
  if (!data.Save(BusiestLevelSave(), state)) return;
  for (auto _ : state) {
    GameScreens::ScreenFrames screens;
    bool won = false;
    {
      Engine engine;
      engine.vSyncCount = 0;
      if (!OpenShippedGame(engine, data, state, window->drawableWidth(), window->drawableHeight())) return;
      RenderSystem::Install(engine);
      InputSystem& input = InputSystem::Install(engine);
      const bool finished = GameScreens::PlayLevel(
          engine, input, screens, won,
          [&] {
            window->PollEvents(nullptr);  // the autopilot is the only input
            engine.Step(1.0f / 60.0f);
            window->SwapBuffers();
            Renderer::Finish();
          },
          [](GameScreens::Shown) {});
      if (!finished) {
        state.SkipWithError("the level did not finish");
        return;
      }
    }
    state.counters["level"] = BenchLevel();
    state.counters["won"] = won ? 1 : 0;
    state.counters["samples"] = window->samples();
    GameScreens::Report(state, screens);
  }
  state.SetLabel(window->rendererName());
}
BENCHMARK(BM_ShippedGameWindow720x1280)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
