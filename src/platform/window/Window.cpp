#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <thread>

#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/render/GlCheck.h"

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
  // The finger that drives the pointer while it is down.
  SDL_FingerID finger = 0;
  bool fingerDown = false;

  ~Impl() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
  impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                  settings.height, flags);
  if (impl->window == nullptr) {
    // Without multisampling, which some drivers refuse.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
  }
  if (impl->window == nullptr) return fail(std::string("cannot open a window (") + SDL_GetError() + ")");
  impl->context = SDL_GL_CreateContext(impl->window);
  if (impl->context == nullptr) return fail(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")");
  std::string version;
  if (!GlCheck::SupportsCore33(&version)) return fail("the display offers OpenGL " + version + ", not 3.3");
  SDL_StartTextInput();
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  w->rendererName_ = GlCheck::RendererName();
  return w;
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
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input != nullptr) input->ReleasePointer();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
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
        if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) ToggleFullscreen();
        if (input != nullptr && e.key.repeat == 0) input->KeyDown(MapKey(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        if (input != nullptr) input->KeyUp(MapKey(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        if (input != nullptr) input->TextTyped(e.text.text);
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
  impl_->fullscreen = !impl_->fullscreen;
  SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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
