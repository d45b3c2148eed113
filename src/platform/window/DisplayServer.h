#pragma once

struct SDL_Window;

// Questions the Window asks the display server behind an SDL window directly,
// where SDL's own bookkeeping can be wrong. Only X is asked; other video
// drivers get the answers SDL would give. Kept apart from Window.cpp because
// the X headers define names (Window, None, Bool) that clash with the engine's.
class DisplayServer {
 public:
  // Whether a window manager runs to honour fullscreen requests. Without one
  // SDL reports a fullscreen window at the display's size while the window
  // keeps its own.
  static bool HasWindowManager(SDL_Window* window);
  // The window's size in pixels as the server has it (a round trip). False
  // when the server cannot be asked.
  static bool QuerySize(SDL_Window* window, int& width, int& height);
};
