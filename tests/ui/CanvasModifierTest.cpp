/*
 * Checks how CanvasModifier sets up an interface root: it gives the root the main camera, sets the
 * scaler to a 720 by 1280 reference, and picks from the camera's aspect whether width or height
 * decides the scale. The first tests build a canvas by hand and read the fields right after the
 * modifier is added. The last ones load the shipped scenes at several screen sizes and read the
 * resulting scale factor of each root.
 */
#include "ui/CanvasModifier.h"

#include <gtest/gtest.h>

#include <string>

#include "content/GameContent.h"
#include "content/ResourceLoader.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"

namespace {

// A scaler left as something else entirely, so that every field the modifier
// sets shows.
InterfaceScaler& AddStaleScaler(Entity& e) {
  auto& scaler = e.Add<InterfaceScaler>();
  scaler.scaleMode = InterfaceScaler::ScaleMode::ConstantPixelSize;
  scaler.screenMatchMode = InterfaceScaler::ScreenMatchMode::Expand;
  scaler.referenceResolution = {1000, 1000};
  // Neither 0 nor 1, the two values the modifier picks, so a changed match can be told from one
  // left alone.
  scaler.matchWidthOrHeight = 0.5f;
  return scaler;
}

Camera& AddMainCamera(Engine& engine) {
  auto& camera = engine.CreateEntity("Main Camera").Add<Camera>();
  camera.isMain = true;
  return camera;
}

}  // namespace

TEST(CanvasModifier, FollowsTheWidthOnPhonesAndTheHeightOnWiderScreens) {
  struct Case {
    int width, height;
    float cameraAspect;  // 0: the screen's
    float match;
    float scale;
  };
  // With match 0 the scale is width / 720, so 1080 gives 1.5; with match 1 it is height / 1280, so
  // 2048 gives 1.6. In the last row the camera's 0.5 selects the width although the screen's own
  // aspect is 0.75, hence 1536 / 720.
  const Case cases[] = {
      {1080, 1920, 0, 0, 1.5f},           // 9:16 rounds to 0.5: the width
      {450, 800, 0, 0, 0.625f},           // the same shape in a small window
      {1536, 2048, 0, 1, 1.6f},           // 0.75, a tablet: the height
      {1200, 2000, 0, 1, 1.5625f},        // 3:5 is the narrowest that follows the height
      {1200, 1600, 0, 1, 1.25f},          // 3:4
      {590, 1000, 0, 0, 590.0f / 720},    // 0.59 rounds down to 0.5
      {1080, 2340, 0, 0, 1.5f},           // a tall phone, 9:19.5
      {1536, 2048, 0.5f, 0, 1536.0f / 720},  // the camera's aspect decides, not the screen's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " camera aspect " << c.cameraAspect);
    Engine engine;
    Screen::SetSize(c.width, c.height);
    Camera& camera = AddMainCamera(engine);
    if (c.cameraAspect > 0) camera.SetAspect(c.cameraAspect);
    Entity& canvas = engine.CreateEntity("Canvas");
    InterfaceRoot& root = canvas.Add<InterfaceRoot>();
    InterfaceScaler& scaler = AddStaleScaler(canvas);
    // Added last, when the screen size, camera, root and scaler are in place: the checks follow
    // without a frame being stepped.
    canvas.Add<CanvasModifier>();

    EXPECT_EQ(root.worldCamera.get(), &camera);
    EXPECT_EQ(scaler.scaleMode, InterfaceScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.screenMatchMode, InterfaceScaler::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_FLOAT_EQ(scaler.referenceResolution.x, 720.0f);
    EXPECT_FLOAT_EQ(scaler.referenceResolution.y, 1280.0f);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match);
    EXPECT_FLOAT_EQ(root.scaleFactor(), c.scale);
  }
}

TEST(CanvasModifier, MatchRoundsTheAspectDownToOneDecimal) {
  struct Case {
    float aspect;
    float match;
  };
  // The switch lies at 0.6. 0.5999 goes down to 0.5 and gives 0, where rounding to the nearest
  // tenth would give 1. An aspect of 0 gives 0 as well.
  const Case cases[] = {{0.3f, 0}, {0.5f, 0}, {0.5999f, 0}, {0.6f, 1}, {0.75f, 1}, {1.0f, 1}, {1.7777f, 1}, {0.0f, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CanvasModifier::MatchFor(c.aspect), c.match) << "aspect " << c.aspect;
}

TEST(CanvasModifier, WhatTheRootLacksIsLeftOut) {
  {
    SCOPED_TRACE("a root without a scaler only gets its world camera");
    Engine engine;
    Camera& camera = AddMainCamera(engine);
    Entity& canvas = engine.CreateEntity("Canvas");
    InterfaceRoot& root = canvas.Add<InterfaceRoot>();
    canvas.Add<CanvasModifier>();
    EXPECT_EQ(root.worldCamera.get(), &camera);
    EXPECT_EQ(canvas.Get<InterfaceScaler>(), nullptr);
    EXPECT_FLOAT_EQ(root.scaleFactor(), 1.0f);
  }
  {
    SCOPED_TRACE("without a main camera the scaler is set up and keeps its match");
    Engine engine;
    Screen::SetSize(1536, 2048);
    Entity& canvas = engine.CreateEntity("Canvas");
    InterfaceRoot& root = canvas.Add<InterfaceRoot>();
    InterfaceScaler& scaler = AddStaleScaler(canvas);
    canvas.Add<CanvasModifier>();
    EXPECT_EQ(root.worldCamera.get(), nullptr);
    EXPECT_EQ(scaler.scaleMode, InterfaceScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(scaler.referenceResolution.y, 1280.0f);
    // The match needs a camera's aspect. This screen's 0.75 would have given 1, so 0.5 shows that
    // the screen is not used in its place.
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.5f);
  }
  {
    SCOPED_TRACE("an entity without a root logs one line and keeps its scaler");
    LogCapture log;
    Engine engine;
    AddMainCamera(engine);
    Entity& canvas = engine.CreateEntity("Loose");
    InterfaceScaler& scaler = AddStaleScaler(canvas);
    CanvasModifier& modifier = canvas.Add<CanvasModifier>();
    modifier.Init();
    EXPECT_EQ(scaler.scaleMode, InterfaceScaler::ScaleMode::ConstantPixelSize);
    // Add and the explicit Init together may log the line only once, since the whole warning text
    // is compared.
    EXPECT_EQ(log.Text(Log::Level::Warning), "CanvasModifier: Loose has no interface root to set up");
  }
}

namespace {

struct ScreenCase {
  int width, height;
  float scale;
};

// The shipped boot and game scenes, on a screen of the case's size from the start.
class ShippedRoots : public FrameworkFixture, public testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    // Creates the engine that the rest of this setup works on.
    FrameworkFixture::SetUp();
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    GameContent::RegisterScenes(engine->scenes());
    Screen::SetSize(GetParam().width, GetParam().height);
  }
  float ScaleOf(const char* root) {
    Entity* e = engine->Find(root);
    // A missing root is reported by name, and the 0 returned matches no case's scale, so the test
    // fails without following a null pointer.
    if (e == nullptr || e->Get<InterfaceRoot>() == nullptr) {
      ADD_FAILURE() << root << " is not an interface root of the scene";
      return 0.0f;
    }
    return e->Get<InterfaceRoot>()->scaleFactor();
  }
};

}  // namespace

// The loading screen, the game's interface and both fades scale alike: a phone
// by its width, a tablet by its height.
TEST_P(ShippedRoots, ScaleByTheWidthOnPhonesAndByTheHeightOnTablets) {
  const float scale = GetParam().scale;
  // Only scene 0 is loaded by hand; the app has to reach scene 1 by itself within 5 s of stepped
  // time.
  engine->scenes().LoadScene(0);
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleOf("LoadingScreen"), scale);
  EXPECT_FLOAT_EQ(ScaleOf("Fade"), scale);
  // An assertion, because the checks after it would otherwise read the roots of the wrong scene.
  ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleOf("Interface"), scale);
  // Looked up afresh after the change of scene, which is how the second fade is covered.
  EXPECT_FLOAT_EQ(ScaleOf("Fade"), scale);
}

// 1080x1920 and 1080x2400 share the scale 1.5, since a phone's height plays no part.
INSTANTIATE_TEST_SUITE_P(Screens, ShippedRoots,
                         testing::Values(ScreenCase{450, 800, 0.625f}, ScreenCase{1080, 1920, 1.5f},
                                         ScreenCase{1080, 2400, 1.5f}, ScreenCase{1200, 1600, 1.25f},
                                         ScreenCase{1536, 2048, 1.6f}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                           // Gives names such as 450x800. GoogleTest wants them unique and made of
                           // letters, digits and underscores.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
