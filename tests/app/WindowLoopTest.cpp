#include "app/WindowLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "app/RunState.h"
#include "content/ResourceLoader.h"
#include "convoy/SettingsScript.h"
#include "framework/FadeScript.h"
#include "framework/SaveFile.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/window/Window.h"
#include "support/ScreenRect.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "ui/CanvasModifier.h"

namespace {

// A 300 x 500 window without multisampling on a private display of 600 x 900
// without a window manager; the test skips when either cannot be had.
class WindowLoopInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = std::make_unique<VirtualDisplay>(600, 900);
    if (!display_->ok()) GTEST_SKIP() << "Xvfb did not start";
    Window::Settings settings;
    settings.width = 300;
    settings.height = 500;
    settings.multisampling = Window::Multisampling::Off;
    std::string error;
    window = Window::Create(settings, &error);
    if (window == nullptr && error.find("OpenGL") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_NE(window, nullptr) << error;
  }
  // The window goes before its display.
  void TearDown() override { window.reset(); }

  std::unique_ptr<Window> window;

 private:
  std::unique_ptr<VirtualDisplay> display_;
};

// The game in its garage on a phone-shaped screen, then the window changes
// shape: a landscape window, back to the phone, a tall phone, a tablet. Each
// time the interface picks the side it scales by, the camera fits its field of
// view to the new aspect, a finger's travel across the screen steers as far,
// and a tap lands on the button drawn under it.
TEST(WindowLoop, AResizedScreenRefitsTheInterfaceTheCameraAndThePointer) {
  TempDir dir;
  Engine engine;
  Screen::SetSize(450, 800);
  Random::Seed(3);
  ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  StandardAssets::SaveData record;
  record.cars.Add(0);
  record.coins = 100;  // enough for a second car: the add button is drawn in its normal form
  ASSERT_TRUE(AtomicFile::Replace((dir.path() / "save.data").string(), StandardAssets::SaveFile::Encode(record)));
  EngineSetup::Install(engine, dir.str());
  InputSystem& input = InputSystem::Install(engine);
  auto inGarage = [&] {
    return engine.scenes().activeScene().buildIndex() == 1 && StandardAssets::FadeScript::fadeScript.exists() &&
           !StandardAssets::FadeScript::fadeScript->animate;
  };
  for (int i = 0; i < 900 && !inGarage(); ++i) engine.Step(1.0f / 60.0f);
  ASSERT_TRUE(inGarage());
  std::vector<CanvasModifier*> canvases;
  engine.FindAll(canvases);
  ASSERT_FALSE(canvases.empty());

  struct Case {
    int width, height;
    float match;  // 0 scales by the width, 1 by the height
  };
  const Case cases[] = {{1200, 600, 1}, {450, 800, 0}, {1080, 2340, 0}, {1536, 2048, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    WindowLoop::FollowScreen(engine, c.width, c.height);
    engine.Step(1.0f / 60.0f);
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    const Camera& camera = *Camera::main();
    EXPECT_FLOAT_EQ(camera.aspect(), aspect);
    // The field of view the scaler fits for this aspect: the same width across
    // as on a 9:16 phone for taller screens, the same height for wider ones
    // up to the widest the scaler allows.
    const float across = 2.0f * std::atan(std::tan(camera.fieldOfView * Mathf::Deg2Rad / 2) * aspect) * Mathf::Rad2Deg;
    const float phoneAcross = 2.0f * std::atan(std::tan(50.0f * Mathf::Deg2Rad / 2) * 0.5625f) * Mathf::Rad2Deg;
    if (aspect <= 0.5625f)
      EXPECT_NEAR(across, phoneAcross, 0.05f);
    else
      EXPECT_TRUE(std::abs(camera.fieldOfView - 50.0f) < 0.05f || std::abs(across - 62.0f) < 0.05f) << camera.fieldOfView;
    for (const CanvasModifier* canvas : canvases)
      EXPECT_EQ(canvas->entity().Get<InterfaceScaler>()->matchWidthOrHeight, c.match) << canvas->entity().name();
    EXPECT_FLOAT_EQ(SettingsScript::mulX(), 720.0f / static_cast<float>(c.width));
    EXPECT_FLOAT_EQ(SettingsScript::mulY(), 1280.0f / static_cast<float>(c.height));
    for (const char* name : {"StartButton", "AddButton", "CoinsFrame"}) {
      const std::optional<Rect> r = test::ScreenRectOf(engine.Find(name));
      ASSERT_TRUE(r.has_value()) << name;
      EXPECT_GE(r->x, 0.0f) << name;
      EXPECT_GE(r->y, 0.0f) << name;
      EXPECT_LE(r->xMax(), static_cast<float>(c.width)) << name;
      EXPECT_LE(r->yMax(), static_cast<float>(c.height)) << name;
    }
  }

  // In a landscape window a tap on START, where it is drawn now, starts the run.
  WindowLoop::FollowScreen(engine, 1200, 600);
  engine.Step(1.0f / 60.0f);
  const std::optional<Rect> start = test::ScreenRectOf(engine.Find("StartButton"));
  ASSERT_TRUE(start.has_value());
  input.PointerMoved(start->center());
  engine.Step(1.0f / 60.0f);
  input.PointerDown(start->center());
  engine.Step(1.0f / 60.0f);
  input.PointerUp(start->center());
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(RunState::Of(engine).phase, "run");
}

// A bare X server has no window manager to honour fullscreen requests: the
// window must still fill the display, the frame must be drawn at the size the
// window really has, and a second toggle must give the windowed size back.
TEST_F(WindowLoopInAWindow, FullscreenTogglesKeepTheViewportOnTheWindowsRealSize) {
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

// Keys typed into the window through the X server's test extension.
bool Type(const char* keys) {
  return std::system((std::string("xdotool key --clearmodifiers ") + keys + " >/dev/null 2>&1").c_str()) == 0;
}

struct KeysHeard : InputSystem::Recorder {
  std::vector<Key> down;
  void Taken(uint64_t, const InputSystem::Entry& entry) override {
    if (entry.kind == InputSystem::Kind::KeyDown) down.push_back(entry.key);
  }
};

// Alt+Enter toggles fullscreen as F11 does, and the game never hears it as a
// Return (which would press the shown panel's main button); Return alone still
// reaches it.
TEST_F(WindowLoopInAWindow, AltEnterTogglesFullscreenWithoutPressingReturn) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool to type with";
  {
    Engine engine;
    RenderSystem::Install(engine);
    InputSystem& input = InputSystem::Install(engine);
    KeysHeard heard;
    input.SetRecorder(&heard);
    WindowLoop::Run(engine, *window, 3);
    // Run frames until the server's events have come in, or give up.
    auto runUntil = [&](auto done) {
      for (int i = 0; i < 120 && !done(); ++i) WindowLoop::Run(engine, *window, 1);
      return done();
    };
    ASSERT_TRUE(Type("Return"));
    ASSERT_TRUE(runUntil([&] { return !heard.down.empty(); })) << "the window hears no keys from xdotool";
    EXPECT_EQ(heard.down, std::vector<Key>{Key::Return});
    heard.down.clear();

    ASSERT_TRUE(Type("alt+Return"));
    EXPECT_TRUE(runUntil([&] { return Screen::width() == 600 && Screen::height() == 900; }));
    EXPECT_TRUE(window->fullscreen());
    ASSERT_TRUE(Type("alt+KP_Enter"));
    EXPECT_TRUE(runUntil([&] { return Screen::width() == 300 && Screen::height() == 500; }));
    EXPECT_FALSE(window->fullscreen());
    for (Key k : heard.down) EXPECT_NE(k, Key::Return);
    input.SetRecorder(nullptr);
  }
}
