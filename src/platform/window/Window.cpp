#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/window/DisplayServer.h"
#include "platform/render/GlCheck.h"

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
  // Fullscreen made by sizing the window to its display (no window manager).
  bool fullscreenByHand = false;
  // Where the window was before it went fullscreen.
  SDL_Rect windowed{0, 0, 0, 0};
  bool displayChanged = false;
  int samples = 0;
  // The finger that drives the pointer while it is down.
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  // The game controller that steers: the first one plugged in; when it goes,
  // the next one still plugged in.
  bool controllers = false;  // the controller subsystem is up
  SDL_GameController* pad = nullptr;
  SDL_JoystickID padId = -1;
  bool southDown = false;  // its south button holds Return down

  ~Impl() {
    ClosePad(nullptr);
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void OpenPad(int deviceIndex) {
    if (pad != nullptr || !SDL_IsGameController(deviceIndex)) return;
    pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
      Log::Warning(std::string("game controller: cannot open it (") + SDL_GetError() + ")");
      return;
    }
    padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("game controller: ") + (name != nullptr ? name : "unnamed") + " steers");
  }

  // Lets go of the controller: the stick centres and its button comes up.
  void ClosePad(InputSystem* input) {
    if (pad == nullptr) return;
    if (input != nullptr) {
      input->StickMoved(0.0f);
      if (southDown) input->KeyUp(Key::Return);
    }
    southDown = false;
    SDL_GameControllerClose(pad);
    pad = nullptr;
    padId = -1;
  }

  // Opens the window and its context with `samples` per pixel (0: none).
  bool Open(const Settings& settings, int samplesPerPixel, bool hidden, std::string& why) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samplesPerPixel > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samplesPerPixel > 0 ? samplesPerPixel : 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                         (hidden ? SDL_WINDOW_HIDDEN : 0);
    // Never larger than the display it opens on: a tall portrait window on a
    // landscape monitor would open partly above the screen.
    int width = settings.width, height = settings.height;
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      const int wanted = width, wantedHeight = height;
      FitToDisplay(width, height, usable.w, usable.h);
      if (width != wanted || height != wantedHeight)
        Log::Info("window: " + std::to_string(wanted) + "x" + std::to_string(wantedHeight) + " does not fit the display (" +
                  std::to_string(usable.w) + "x" + std::to_string(usable.h) + "): opened at " + std::to_string(width) +
                  "x" + std::to_string(height));
    }
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              flags);
    if (window == nullptr) {
      why = std::string("cannot open a window (") + SDL_GetError() + ")";
      return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
      why = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
      Close();
      return false;
    }
    return true;
  }

  void Close() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
  }

  // Window points to drawable pixels, y up.
  Vec2 ToPixels(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(wh - y) - 0.5f) * sy};
  }
  Vec2 FingerToPixels(float nx, float ny) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
  }
};

void Window::FitToDisplay(int& width, int& height, int usableWidth, int usableHeight) {
  if (usableWidth <= 0 || usableHeight <= 0 || width <= 0 || height <= 0) return;
  if (width <= usableWidth && height <= usableHeight) return;
  const double scale = std::min(static_cast<double>(usableWidth) / width, static_cast<double>(usableHeight) / height);
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

namespace {

Key MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_MINUS: case SDLK_KP_MINUS: return Key::Minus;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_LCTRL: return Key::LeftControl;
    default: return Key::None;
  }
}

// F11, or Enter with an Alt key held.
bool IsFullscreenToggle(SDL_Keycode key, Uint16 mod) {
  if (key == SDLK_F11) return true;
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

// Some video drivers run without any display to show a window on.
bool IsHeadlessDriver(const char* name) {
  return name == nullptr || SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0 ||
         SDL_strcmp(name, "evdev") == 0;
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const Settings& settings, std::string* error) {
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a touch is handled as a finger, not also as a mouse
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Without a Wayland session, asking Wayland only prints noise before failing.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display to open a window on (") + SDL_GetError() + ")");
  auto impl = std::make_unique<Impl>();
  if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()))
    return fail(std::string("no display to open a window on (video driver ") + SDL_GetCurrentVideoDriver() + ")");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  // Samples are fixed when the window is made. Automatic first opens a hidden
  // window without them to learn the renderer, and opens again with them only
  // on a GPU.
  const int wanted = settings.multisampling == Multisampling::Off ? 0 : std::max(settings.samples, 0);
  std::string why;
  std::string note = wanted > 0 ? "" : "off (turned off)";
  int asked = wanted;
  if (wanted > 0 && settings.multisampling == Multisampling::Automatic) {
    if (!impl->Open(settings, 0, true, why)) return fail(why);
    std::string version;
    if (!GlCheck::SupportsCore33(&version)) return fail("the display offers OpenGL " + version + ", not 3.3");
    const std::string renderer = GlCheck::RendererName();
    if (IsSoftwareRenderer(renderer)) {
      note = "off (software renderer " + renderer + ")";
      asked = 0;
      SDL_ShowWindow(impl->window);
    } else {
      impl->Close();
    }
  }
  if (impl->window == nullptr && asked > 0 && !impl->Open(settings, asked, false, why)) {
    // Some drivers have no multisampled visual or config at all.
    note = "off (" + std::to_string(asked) + "x is not available: " + why + ")";
    asked = 0;
  }
  if (impl->window == nullptr && !impl->Open(settings, 0, false, why)) return fail(why);
  std::string version;
  if (!GlCheck::SupportsCore33(&version)) return fail("the display offers OpenGL " + version + ", not 3.3");

  GLint granted = 0;
  glGetIntegerv(GL_SAMPLES, &granted);
  impl->samples = granted > 1 ? granted : 0;
  if (impl->samples > 0)
    note = std::to_string(impl->samples) + "x";
  else if (asked > 0)
    note = "off (the display gave no " + std::to_string(asked) + "x framebuffer)";
  Log::Info("multisampling: " + note);

  // A controller is a choice, not a need: without one the game plays by keys and pointer.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");  // A is the south button on every layout
  impl->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl->controllers) Log::Info(std::string("game controller: not available (") + SDL_GetError() + ")");

  SDL_StartTextInput();
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  w->rendererName_ = GlCheck::RendererName();
  return w;
}

bool Window::IsSoftwareRenderer(std::string_view glRenderer) {
  // Mesa's rasterisers (llvmpipe, softpipe, swrast and the older names),
  // Intel's OpenSWR, and the CPU fallbacks of Windows and macOS.
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "Software Renderer",
                                "Basic Render Driver", "GDI Generic"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  // "SWR (LLVM 15.0.6, 256 bits)", but not a word that merely contains the letters.
  auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  for (size_t at = glRenderer.find("SWR"); at != std::string_view::npos; at = glRenderer.find("SWR", at + 1)) {
    const bool starts = at == 0 || !isLetter(glRenderer[at - 1]);
    const bool ends = at + 3 == glRenderer.size() || !isLetter(glRenderer[at + 3]);
    if (starts && ends) return true;
  }
  return false;
}

bool Window::PollEvents(InputSystem* input) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        // Size changes need nothing here: the loop compares the drawable size
        // with the screen's every frame, which also covers the changes that
        // come without an event.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input != nullptr) input->ReleasePointer();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) impl_->displayChanged = true;
        break;
      case SDL_DISPLAYEVENT:
        impl_->displayChanged = true;
        break;
      case SDL_MOUSEMOTION:
        if (input != nullptr && e.motion.which != SDL_TOUCH_MOUSEID)
          input->PointerMoved(impl_->ToPixels(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (input != nullptr && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input->PointerDown(impl_->ToPixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (input != nullptr && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input->PointerUp(impl_->ToPixels(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
        if (input != nullptr && !impl_->fingerDown) {
          impl_->fingerDown = true;
          impl_->finger = e.tfinger.fingerId;
          input->PointerDown(impl_->FingerToPixels(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (input != nullptr && impl_->fingerDown && e.tfinger.fingerId == impl_->finger)
          input->PointerMoved(impl_->FingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (input != nullptr && impl_->fingerDown && e.tfinger.fingerId == impl_->finger) {
          impl_->fingerDown = false;
          input->PointerUp(impl_->FingerToPixels(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_KEYDOWN:
        if (IsFullscreenToggle(e.key.keysym.sym, e.key.keysym.mod)) {
          if (e.key.repeat == 0) ToggleFullscreen();
          // Alt+Enter is the window's: the game does not see a Return press.
          if (e.key.keysym.sym != SDLK_F11) break;
        }
        if (input != nullptr && e.key.repeat == 0) input->KeyDown(MapKey(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        if (IsFullscreenToggle(e.key.keysym.sym, e.key.keysym.mod) && e.key.keysym.sym != SDLK_F11) break;
        if (input != nullptr) input->KeyUp(MapKey(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        if (input != nullptr) input->TextTyped(e.text.text);
        break;
      // Controllers plugged in before the start arrive here too.
      case SDL_CONTROLLERDEVICEADDED:
        impl_->OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which == impl_->padId) {
          impl_->ClosePad(input);
          for (int i = 0; i < SDL_NumJoysticks() && impl_->pad == nullptr; ++i) impl_->OpenPad(i);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        // The stick's x from -32768 to 32767; the input takes the edges as full.
        if (input != nullptr && e.caxis.which == impl_->padId && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          input->StickMoved(static_cast<float>(e.caxis.value) / 32767.0f);
        break;
      // The south button (A, cross) does what Return does: it presses the shown panel's main button.
      case SDL_CONTROLLERBUTTONDOWN:
        if (input != nullptr && e.cbutton.which == impl_->padId && e.cbutton.button == SDL_CONTROLLER_BUTTON_A &&
            !impl_->southDown) {
          impl_->southDown = true;
          input->KeyDown(Key::Return);
        }
        break;
      case SDL_CONTROLLERBUTTONUP:
        if (input != nullptr && e.cbutton.which == impl_->padId && e.cbutton.button == SDL_CONTROLLER_BUTTON_A &&
            impl_->southDown) {
          impl_->southDown = false;
          input->KeyUp(Key::Return);
        }
        break;
      default:
        break;
    }
  }
  return open;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

void Window::SetVSync(int count) {
  // Some drivers refuse intervals above 1; every refresh is the next best.
  if (count <= 0) {
    SDL_GL_SetSwapInterval(0);
  } else if (SDL_GL_SetSwapInterval(count) != 0) {
    SDL_GL_SetSwapInterval(1);
  }
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void Window::ToggleFullscreen() {
  Impl& m = *impl_;
  if (!m.fullscreen) {
    SDL_GetWindowPosition(m.window, &m.windowed.x, &m.windowed.y);
    SDL_GetWindowSize(m.window, &m.windowed.w, &m.windowed.h);
    // Without a window manager SDL would report the display's size while the
    // window kept its own, and the frame would be drawn cropped.
    m.fullscreenByHand = !DisplayServer::HasWindowManager(m.window);
    if (m.fullscreenByHand) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m.window), &bounds) != 0) {
        Log::Warning(std::string("fullscreen: the display's size is unknown (") + SDL_GetError() + "); staying windowed");
        return;
      }
      SDL_SetWindowBordered(m.window, SDL_FALSE);
      SDL_SetWindowPosition(m.window, bounds.x, bounds.y);
      SDL_SetWindowSize(m.window, bounds.w, bounds.h);
    } else if (SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      Log::Warning(std::string("fullscreen: refused (") + SDL_GetError() + "); staying windowed");
      return;
    }
    m.fullscreen = true;
  } else {
    if (m.fullscreenByHand)
      SDL_SetWindowBordered(m.window, SDL_TRUE);
    else
      SDL_SetWindowFullscreen(m.window, 0);
    // Not every window manager gives the old size back by itself.
    SDL_SetWindowSize(m.window, m.windowed.w, m.windowed.h);
    SDL_SetWindowPosition(m.window, m.windowed.x, m.windowed.y);
    m.fullscreen = false;
  }
}

bool Window::fullscreen() const { return impl_->fullscreen; }

bool Window::TakeDisplayChange() {
  const bool changed = impl_->displayChanged;
  impl_->displayChanged = false;
  return changed;
}

int Window::samples() const { return impl_->samples; }

void Window::QueryServerSize(int& width, int& height) const {
  if (!DisplayServer::QuerySize(impl_->window, width, height)) SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

float Window::dpi() const {
  float diagonal = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0.0f) return 96.0f;
  return diagonal;
}

double Window::Now() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Window::Sleep(double seconds) {
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
