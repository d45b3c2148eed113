#include "app/WindowLoop.h"

#include "app/InputRecorder.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/window/Window.h"

int64_t WindowLoop::Run(Engine& engine, Window& window, int64_t maxFrames, InputRecorder* recorder) {
  int vSync = -1;
  int64_t frames = 0;
  double last = Window::Now();
  Screen::SetDpi(window.dpi());
  if (recorder != nullptr) recorder->Attach(engine);
  while (maxFrames == 0 || frames < maxFrames) {
    const double frameStart = Window::Now();
    if (!window.PollEvents(InputSystem::current())) break;
    if (engine.vSyncCount != vSync) {
      vSync = engine.vSyncCount;
      window.SetVSync(vSync);
    }
    // After the events, so a resize or a fullscreen toggle shows in this frame.
    if (window.drawableWidth() != Screen::width() || window.drawableHeight() != Screen::height())
      Screen::SetSize(window.drawableWidth(), window.drawableHeight());
    if (window.TakeDisplayChange()) Screen::SetDpi(window.dpi());
    const double now = Window::Now();
    const auto dt = static_cast<float>(now - last);
    if (recorder != nullptr) recorder->BeforeStep(dt);
    engine.Step(dt);
    last = now;
    window.SwapBuffers();
    ++frames;
    if (engine.targetFrameRate > 0) Window::Sleep(frameStart + 1.0 / engine.targetFrameRate - Window::Now());
  }
  return frames;
}
