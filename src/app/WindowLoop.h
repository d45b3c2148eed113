#pragma once

#include <cstdint>

class Engine;
class Window;

// The interactive loop: window events into input, one engine frame of real
// time (drawn at its FrameEnd), then the buffer swap; the frame rate is capped
// at the engine's targetFrameRate and vertical sync follows its vSyncCount.
// The screen size follows the window's drawable size, checked every frame.
// Ends when the window closes or after maxFrames frames (0: no limit).
class WindowLoop {
 public:
  static int64_t Run(Engine& engine, Window& window, int64_t maxFrames);
};
