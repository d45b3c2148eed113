// ironroad-render-scene: the renderer's own scene, for looking at what the
// renderer draws without the game around it. In a window, or offscreen into a
// PNG (no display needed):
//
//   ironroad-render-scene [--size WxH] [--frames N] [--screenshot FILE]
//
// Exit codes: 0 done, 1 the screenshot could not be written, 2 a bad command
// line or nothing to draw on.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "RendererTestScene.h"
#include "app/ScreenshotRun.h"
#include "app/WindowLoop.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace {

struct Options {
  int width = 450;
  int height = 800;
  long frames = 0;  // 0: until the window closes (a screenshot takes 3)
  std::string screenshot;
};

constexpr const char* kUsage =
    "usage: ironroad-render-scene [--size WxH] [--frames N] [--screenshot FILE]\n"
    "  --size WxH          window or picture size in pixels (default 450x800)\n"
    "  --frames N          frames to run (default: until the window closes; 3 for a screenshot)\n"
    "  --screenshot FILE   draw offscreen and write the last frame to FILE (PNG)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "ironroad-render-scene: %s\n%s", message.c_str(), kUsage);
  return 2;
}

bool ParseSize(const std::string& text, int& w, int& h) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  const long a = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  const long b = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end != '\0' || a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

void Install(Engine& engine) {
  InputSystem::Install(engine);
  RendererTestScene::Register(engine.scenes());
  engine.scenes().LoadScene(0);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--size" && hasValue) {
      if (!ParseSize(argv[++i], o.width, o.height)) return Fail("--size takes WxH, each 16 to 8192");
    } else if (arg == "--frames" && hasValue) {
      char* end = nullptr;
      o.frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || o.frames < 1) return Fail("--frames takes a positive whole number");
    } else if (arg == "--screenshot" && hasValue) {
      o.screenshot = argv[++i];
    } else {
      return Fail("unknown or incomplete option " + arg);
    }
  }

  if (!o.screenshot.empty()) {
    std::string error;
    // Made before the engine and destroyed after it: the renderer's GL objects go first.
    std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&error);
    if (context == nullptr) return Fail("no OpenGL 3.3 for a screenshot: " + error);
    Engine engine;
    Screen::SetSize(o.width, o.height);
    Install(engine);
    const ScreenshotRun::Result r = ScreenshotRun::Run(engine, o.frames > 0 ? o.frames : 3, o.screenshot);
    std::fprintf(r.ok ? stdout : stderr, "ironroad-render-scene: %s\n", r.message.c_str());
    return r.ok ? 0 : 1;
  }

  Window::Settings settings;
  settings.width = o.width;
  settings.height = o.height;
  settings.title = "Ironroad - renderer test scene";
  std::string error;
  std::unique_ptr<Window> window = Window::Create(settings, &error);
  if (window == nullptr) return Fail("cannot open a window: " + error + "; use --screenshot FILE to draw offscreen");
  Engine engine;
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  Install(engine);
  engine.targetFrameRate = 60;
  RenderSystem::Install(engine);
  WindowLoop::Run(engine, *window, o.frames);
  return 0;
}
