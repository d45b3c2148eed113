#pragma once

#include <memory>
#include <string>

class InputSystem;

// The game's window: an SDL window with an OpenGL 3.3 core context, portrait by
// default, resizable and high-DPI aware. It turns window events into the
// engine's input: the mouse's left button and the first finger drive the
// primary pointer (pixels, origin bottom-left), keys and typed text go to the
// InputSystem, and losing focus releases a held pointer. F11 toggles
// fullscreen; closing the window ends the loop.
class Window {
 public:
  struct Settings {
    int width = 450;  // window size in screen points
    int height = 800;
    std::string title = "Ironroad";
    bool resizable = true;
  };

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // nullptr when there is no display or no OpenGL 3.3; *error then says which,
  // in one line.
  static std::unique_ptr<Window> Create(const Settings& settings, std::string* error = nullptr);

  // Handles the events queued since the last call, feeding input when given.
  // False once the window has been asked to close.
  bool PollEvents(InputSystem* input);
  void SwapBuffers();
  // 0: no vertical sync, 1 or more: every frame waits for a refresh.
  void SetVSync(int count);
  void SetTitle(const std::string& title);
  void ToggleFullscreen();

  // The drawable area in pixels (larger than the window on high-DPI screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // The display's dots per inch (96 when the display does not say).
  float dpi() const;
  const std::string& rendererName() const { return rendererName_; }

  // A monotonic clock in seconds and a sleep, for the frame cap.
  static double Now();
  static void Sleep(double seconds);

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::string rendererName_;
};
