/*
 * Makes an OpenGL 3.3 core context without a visible window and keeps the handles that own it.
 * CreateOffscreen fills an Impl through EGL first and, if that fails, a fresh one through SDL; an
 * attempt that succeeds leaves its context current, one that fails says why in text. The version
 * check and the renderer name then query that current context before the GlContext is handed out.
 * Whatever an attempt got hold of is released by Impl's destructor, so the attempts just return
 * false.
 */
#include "platform/render/GlContext.h"

#include <SDL.h>
#include <cstring>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "platform/render/GlCheck.h"

// Holds the handles of one path; the other path's keep their empty values, which the destructor
// and MakeCurrent test to tell what exists.
struct GlContext::Impl {
  // EGL path.
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  // SDL path.
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool sdlVideo = false;

  ~Impl() {
    // Released from the thread first, as EGL puts off destroying a context that is still current.
    if (context != EGL_NO_CONTEXT) {
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    if (display != EGL_NO_DISPLAY) eglTerminate(display);
    // Undone in reverse order of creation: context, window, then the video subsystem.
    if (sdlContext != nullptr) SDL_GL_DeleteContext(sdlContext);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// Matches whole names in a space-separated list, so a name that is just the start of a longer one
// does not count.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

bool TryEglSurfaceless(GlContext::Impl& impl, std::string& why) {
  // Without a display this asks for the client extensions; an EGL that lacks them gives null,
  // which HasExtension takes as not found.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    why = "EGL has no surfaceless platform";
    return false;
  }
  impl.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (impl.display == EGL_NO_DISPLAY || !eglInitialize(impl.display, nullptr, nullptr)) {
    // Cleared so that the destructor does not terminate a display that never initialised.
    impl.display = EGL_NO_DISPLAY;
    why = "the EGL surfaceless display did not initialise";
    return false;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    why = "EGL cannot bind desktop OpenGL";
    return false;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed without a match, so count is checked too.
  if (!eglChooseConfig(impl.display, configAttributes, &config, 1, &count) || count == 0) {
    const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    if (!eglChooseConfig(impl.display, anyConfig, &config, 1, &count) || count == 0) {
      why = "EGL offers no OpenGL config";
      return false;
    }
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  impl.context = eglCreateContext(impl.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (impl.context == EGL_NO_CONTEXT) {
    why = "EGL cannot make an OpenGL 3.3 core context";
    return false;
  }
  if (!eglMakeCurrent(impl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl.context)) {
    why = "the EGL context cannot be made current without a surface";
    return false;
  }
  return true;
}

bool TrySdlOffscreen(GlContext::Impl& impl, std::string& why) {
  // SDL picks its driver when the video subsystem starts, so the hint has to come first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("SDL's offscreen driver did not start (") + SDL_GetError() + ")";
    return false;
  }
  impl.sdlVideo = true;
  // Set before the window and the context are made, since SDL reads them then.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  impl.window = SDL_CreateWindow("ironroad offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (impl.window == nullptr) {
    why = std::string("SDL's offscreen driver made no window (") + SDL_GetError() + ")";
    return false;
  }
  impl.sdlContext = SDL_GL_CreateContext(impl.window);
  if (impl.sdlContext == nullptr) {
    why = std::string("SDL's offscreen driver made no OpenGL 3.3 context (") + SDL_GetError() + ")";
    return false;
  }
  return true;
}

}  // namespace

GlContext::GlContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlContext::~GlContext() = default;

std::unique_ptr<GlContext> GlContext::CreateOffscreen(std::string* error) {
  std::string eglWhy, sdlWhy;
  auto impl = std::make_unique<Impl>();
  std::string path;
  if (TryEglSurfaceless(*impl, eglWhy)) {
    path = "EGL surfaceless";
  } else {
    // Replacing the Impl destroys the failed EGL attempt's, which ends its display before SDL
    // starts.
    impl = std::make_unique<Impl>();
    if (TrySdlOffscreen(*impl, sdlWhy)) {
      path = "SDL offscreen";
    } else {
      if (error != nullptr) *error = "no offscreen OpenGL 3.3 context: " + eglWhy + "; " + sdlWhy;
      return nullptr;
    }
  }
  std::string version;
  if (!GlCheck::SupportsCore33(&version)) {
    if (error != nullptr) *error = "the offscreen context (" + path + ") is OpenGL " + version + ", not 3.3";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<GlContext> context(new GlContext(std::move(impl)));
  context->description_ = path + ": " + GlCheck::RendererName();
  return context;
}

void GlContext::MakeCurrent() {
  if (impl_->context != EGL_NO_CONTEXT)
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context);
  else if (impl_->sdlContext != nullptr)
    SDL_GL_MakeCurrent(impl_->window, impl_->sdlContext);
}
