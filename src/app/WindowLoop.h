#pragma once

#include <cstdint>

class Engine;
class InputRecorder;
class Window;

// The interactive loop: window events into input, one engine frame of real
// time (drawn at its FrameEnd), then the buffer swap; the frame rate is capped
// at the engine's targetFrameRate and vertical sync follows its vSyncCount.
// The screen follows the window's drawable size, checked every frame
// (FollowScreen), so resizing the window or toggling fullscreen keeps the
// layout.
// Ends when the window closes or after maxFrames frames (0: no limit). With a
// recorder every frame's input, time step and screen are recorded. Returns the
// number of frames run.
class WindowLoop {
 public:
  static int64_t Run(Engine& engine, Window& window, int64_t maxFrames, InputRecorder* recorder = nullptr);

  // The screen takes a new size, and what the scene fitted to the old one at
  // its start is fitted again: the interface scalers' width-or-height match,
  // the main camera's field of view and the pointer deltas' screen scale (the
  // camera's aspect and the interface layout follow the screen by themselves).
  static void FollowScreen(Engine& engine, int width, int height);
};
