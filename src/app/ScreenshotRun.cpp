#include "app/ScreenshotRun.h"

#include <vector>

#include "app/HeadlessLoop.h"
#include "app/InputReplay.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"

ScreenshotRun::Result ScreenshotRun::Run(Engine& engine, int64_t frames, const std::string& path,
                                         InputReplay* replay) {
  Result result;
  const int width = Screen::width(), height = Screen::height();
  OffscreenTarget target(width, height);
  RenderSystem& drawing = RenderSystem::Install(engine);
  drawing.SetTarget(&target);
  InputSystem* input = replay != nullptr ? &InputSystem::Install(engine) : nullptr;
  if (replay != nullptr) frames = replay->FramesToPlay(frames);
  // Only the frame that is kept is drawn: the game steps the same without its
  // pictures (a headless run has none), and a long replay is not drawn through.
  drawing.drawing = false;
  for (int64_t i = 0; i < frames; ++i) {
    if (i + 1 == frames) drawing.drawing = true;
    engine.Step(replay != nullptr ? replay->BeforeStep(*input) : HeadlessLoop::kStepSeconds);
  }
  std::vector<uint8_t> pixels;
  target.ReadPixels(pixels);
  // The target goes with this call; the engine may still step afterwards.
  drawing.SetTarget(nullptr);
  drawing.drawing = false;
  std::string error;
  if (!PngFile::Write(path, width, height, pixels, &error)) {
    result.message = error;
    return result;
  }
  result.ok = true;
  result.message = "wrote " + path + " (" + std::to_string(width) + "x" + std::to_string(height) + ", frame " +
                   std::to_string(frames) + ")";
  return result;
}
