#pragma once

#include <memory>
#include <string>
#include <string_view>

class InputSystem;

// The game's window: an SDL window with an OpenGL 3.3 core context, portrait by
// default, resizable and high-DPI aware. It turns window events into the
// engine's input: the mouse's left button and the first finger drive the
// primary pointer (pixels, origin bottom-left), keys and typed text go to the
// InputSystem, and losing focus releases a held pointer. F11 and Alt+Enter
// toggle fullscreen (Alt+Enter never reaches the game as a Return); closing
// the window ends the loop.
//
// Fullscreen is the desktop's own when a window manager runs; without one (a
// bare X server) the window is made borderless and sized to its display by
// hand, since nobody else would resize it. Leaving fullscreen restores the
// windowed size and position either way.
class Window {
 public:
  // Multisampled edges cost a software rasteriser more than twice the frame
  // time, so Automatic leaves them to GPUs.
  enum class Multisampling { Automatic, On, Off };

  struct Settings {
    int width = 450;  // window size in screen points
    int height = 800;
    std::string title = "Ironroad";
    bool resizable = true;
    Multisampling multisampling = Multisampling::Automatic;
    int samples = 4;  // per pixel, when multisampling
  };

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // nullptr when there is no display or no OpenGL 3.3; *error then says which,
  // in one line. Logs one line saying whether multisampling is in use and why.
  static std::unique_ptr<Window> Create(const Settings& settings, std::string* error = nullptr);

  // The window size to open for a wanted one on a display whose usable area is
  // usableWidth x usableHeight: the wanted size when it fits, else scaled down
  // with its aspect kept until it does (never below one point a side). A usable
  // area of 0 or less (the display did not say) keeps the wanted size.
  static void FitToDisplay(int& width, int& height, int usableWidth, int usableHeight);

  // True for the GL_RENDERER strings of rasterisers that run on the CPU.
  static bool IsSoftwareRenderer(std::string_view glRenderer);

  // Handles the events queued since the last call, feeding input when given.
  // False once the window has been asked to close.
  bool PollEvents(InputSystem* input);
  void SwapBuffers();
  // 0: no vertical sync, 1 or more: every frame waits for a refresh.
  void SetVSync(int count);
  void SetTitle(const std::string& title);
  void ToggleFullscreen();
  bool fullscreen() const;

  // The drawable area in pixels (larger than the window on high-DPI screens).
  // Cheap: the loop compares it with the screen size every frame.
  int drawableWidth() const;
  int drawableHeight() const;
  // The window's size in pixels as the display server has it, asked afresh (a
  // round trip, for tests and diagnostics; the drawable size where there is no
  // server to ask).
  void QueryServerSize(int& width, int& height) const;
  // True once after the window moved to another display (its DPI may differ).
  bool TakeDisplayChange();
  // Samples per pixel of the window's framebuffer; 0 without multisampling.
  int samples() const;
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
