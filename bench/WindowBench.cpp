// One frame of the renderer's test scene drawn into a 720 x 1280 window and
// swapped, with multisampling on and off: what the window's multisampling
// choice costs. Reports the median and 95th-percentile frame time (engine step,
// drawing, the GPU finishing and the swap).
//
// Needs a display: run under xvfb-run -s '-screen 0 720x1280x24' for the
// software renderer. Software rendering is measured on two cores
// (LP_NUM_THREADS=2 unless set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "RendererTestScene.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace {

void BM_WindowFrame720x1280(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  const bool multisampled = state.range(0) != 0;
  Window::Settings settings;
  settings.width = 720;
  settings.height = 1280;
  settings.resizable = false;
  settings.multisampling = multisampled ? Window::Multisampling::On : Window::Multisampling::Off;
  std::string why;
  std::unique_ptr<Window> window = Window::Create(settings, &why);
  if (window == nullptr) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  if (multisampled && window->samples() == 0) {
    state.SkipWithError("the display gave no multisampled framebuffer");
    return;
  }
  window->SetVSync(0);
  std::vector<double> frameMs;
  {
    Engine engine;
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    engine.vSyncCount = 0;
    InputSystem::Install(engine);
    RendererTestScene::Register(engine.scenes());
    engine.scenes().LoadScene(0);
    RenderSystem::Install(engine);
    auto frame = [&] {
      window->PollEvents(nullptr);
      engine.Step(1.0f / 60.0f);
      Renderer::Finish();
      window->SwapBuffers();
    };
    // Warm: the scene is loaded, particles reach their steady count, glyphs are rasterised.
    for (int i = 0; i < 120; ++i) frame();
    frameMs.reserve(4096);
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      frame();
      const auto end = std::chrono::steady_clock::now();
      frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  std::sort(frameMs.begin(), frameMs.end());
  auto at = [&](double q) { return frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(q * static_cast<double>(frameMs.size())))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["samples"] = window->samples();
  state.SetLabel(window->rendererName());
}
BENCHMARK(BM_WindowFrame720x1280)->ArgName("multisampled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
