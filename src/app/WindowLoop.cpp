/*
 * Drives the program one frame at a time until the window closes or the frame limit is reached.
 * Each pass of Run polls events, brings vertical sync, screen size and DPI in line with the
 * window, then steps the engine and swaps buffers. FollowScreen is the resize path, entered when
 * the drawable size differs from the one Screen holds.
 */
#include "app/WindowLoop.h"

#include <vector>

#include "app/InputRecorder.h"
#include "convoy/SettingsScript.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/window/Window.h"
#include "presentation/FOVScaler.h"
#include "ui/CanvasModifier.h"

void WindowLoop::FollowScreen(Engine& engine, int width, int height) {
  // Stored even when zero: the restored window's size then differs from it, so Run calls this
  // again and the refit happens.
  Screen::SetSize(width, height);
  if (width <= 0 || height <= 0) return;  // a minimised window: refit when it comes back
  std::vector<CanvasModifier*> canvases;
  engine.FindAll(canvases, true);
  for (CanvasModifier* c : canvases) c->SetCanvasScaling();
  std::vector<FOVScaler*> scalers;
  engine.FindAll(scalers, true);
  for (FOVScaler* s : scalers)
    if (!s->isVirtualCamera) s->FixFOVNormalCam();
  // Only once the first instance has worked them out; until then it will.
  if (SettingsScript::once()) {
    // A window twice the reference width gives 0.5. The early return above keeps the divisor
    // positive.
    SettingsScript::mulX() = SettingsScript::kReferenceWidth / static_cast<float>(width);
    SettingsScript::mulY() = SettingsScript::kReferenceHeight / static_cast<float>(height);
  }
}

int64_t WindowLoop::Run(Engine& engine, Window& window, int64_t maxFrames, InputRecorder* recorder) {
  // Differs from an ordinary vSyncCount, so the first pass hands the engine's setting to the
  // window.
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
      FollowScreen(engine, window.drawableWidth(), window.drawableHeight());
    if (window.TakeDisplayChange()) Screen::SetDpi(window.dpi());
    // Taken before the step, so the next dt includes this pass's step, swap and sleep.
    const double now = Window::Now();
    const auto dt = static_cast<float>(now - last);
    if (recorder != nullptr) recorder->BeforeStep(dt);
    engine.Step(dt);
    last = now;
    window.SwapBuffers();
    ++frames;
    // At a target of 60, a pass that has used 10 ms asks for about 6.7 ms; an overrun makes the
    // argument negative.
    if (engine.targetFrameRate > 0) Window::Sleep(frameStart + 1.0 / engine.targetFrameRate - Window::Now());
  }
  return frames;
}
