#include "ui/CanvasModifier.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "support/LogCapture.h"

namespace {

// A scaler left as something else entirely, so that every field the modifier
// sets shows.
InterfaceScaler& AddStaleScaler(Entity& e) {
  auto& scaler = e.Add<InterfaceScaler>();
  scaler.scaleMode = InterfaceScaler::ScaleMode::ConstantPixelSize;
  scaler.screenMatchMode = InterfaceScaler::ScreenMatchMode::Expand;
  scaler.referenceResolution = {1000, 1000};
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
    EXPECT_EQ(log.Text(Log::Level::Warning), "CanvasModifier: Loose has no interface root to set up");
  }
}
