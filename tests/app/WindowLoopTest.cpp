#include "app/WindowLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "support/VirtualDisplay.h"

namespace {

// A bare X server has no window manager to honour fullscreen requests: the
// window must still fill the display, the frame must be drawn at the size the
// window really has, and a second toggle must give the windowed size back.
TEST(WindowLoop, FullscreenTogglesKeepTheViewportOnTheWindowsRealSize) {
  VirtualDisplay display(600, 900);
  if (!display.ok()) GTEST_SKIP() << "Xvfb did not start";
  Window::Settings settings;
  settings.width = 300;
  settings.height = 500;
  settings.multisampling = Window::Multisampling::Off;
  std::string error;
  std::unique_ptr<Window> window = Window::Create(settings, &error);
  if (window == nullptr && error.find("OpenGL") != std::string::npos) GTEST_SKIP() << error;
  ASSERT_NE(window, nullptr) << error;
  {
    Engine engine;
    const Renderer& renderer = RenderSystem::Install(engine).renderer();
    struct Step {
      const char* after;
      bool toggle;
      int width, height;
    };
    const Step steps[] = {
        {"opening", false, 300, 500},
        {"going fullscreen", true, 600, 900},
        {"leaving fullscreen", true, 300, 500},
    };
    for (const Step& step : steps) {
      if (step.toggle) window->ToggleFullscreen();
      ASSERT_EQ(WindowLoop::Run(engine, *window, 3), 3) << step.after;
      int serverWidth = 0, serverHeight = 0;
      window->QueryServerSize(serverWidth, serverHeight);
      EXPECT_EQ(serverWidth, step.width) << step.after;
      EXPECT_EQ(serverHeight, step.height) << step.after;
      EXPECT_EQ(window->drawableWidth(), serverWidth) << step.after;
      EXPECT_EQ(window->drawableHeight(), serverHeight) << step.after;
      EXPECT_EQ(Screen::width(), serverWidth) << step.after;
      EXPECT_EQ(Screen::height(), serverHeight) << step.after;
      EXPECT_EQ(renderer.viewportWidth(), serverWidth) << step.after;
      EXPECT_EQ(renderer.viewportHeight(), serverHeight) << step.after;
    }
    EXPECT_FALSE(window->fullscreen());
  }
}

}  // namespace
