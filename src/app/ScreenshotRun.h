#pragma once

#include <cstdint>
#include <string>

class Engine;
class InputReplay;

// Draws frames offscreen (no window, no display needed) at the Screen's size
// with fixed 1/60 s steps, or a recording's frames with their input and steps
// (all of them for frames 0, else the first frames of them), and writes the
// last one to a PNG. Only that last frame is drawn. Needs a current GL
// context (GlContext::CreateOffscreen) that outlives the engine.
class ScreenshotRun {
 public:
  struct Result {
    bool ok = false;
    std::string message;  // what was written, or what went wrong
  };
  static Result Run(Engine& engine, int64_t frames, const std::string& path, InputReplay* replay = nullptr);
};
