#include "platform/effects/AnimationController.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"

TEST(AnimationController, KeepsFloatsByNameAndClampedLayerWeights) {
  Engine engine;
  AnimationController& c = engine.CreateEntity("stickman").Add<AnimationController>();
  c.AddLayer("Gangster");
  c.AddFloat("drivingBlend");
  ASSERT_EQ(c.layerCount(), 2);
  EXPECT_FLOAT_EQ(c.GetLayerWeight(0), 1.0f);
  EXPECT_FLOAT_EQ(c.GetLayerWeight(1), 0.0f);

  c.SetFloat("drivingBlend", 1.0f);
  EXPECT_FLOAT_EQ(c.GetFloat("drivingBlend"), 1.0f);
  struct Case {
    float set;
    float read;
  };
  for (const Case& w : {Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}}) {
    c.SetLayerWeight(1, w.set);
    EXPECT_FLOAT_EQ(c.GetLayerWeight(1), w.read) << w.set;
  }
}

TEST(AnimationController, UnknownNamesAndLayersAreLoggedOnceAndIgnored) {
  Engine engine;
  AnimationController& c = engine.CreateEntity("stickman").Add<AnimationController>();
  c.AddFloat("drivingBlend", 0.5f);
  LogCapture log;
  c.SetFloat("drivingblend", 1.0f);  // wrong case
  c.SetFloat("speed", 1.0f);
  c.SetLayerWeight(3, 1.0f);
  EXPECT_FLOAT_EQ(c.GetFloat("speed"), 0.0f);
  EXPECT_FLOAT_EQ(c.GetLayerWeight(-1), 0.0f);
  EXPECT_FLOAT_EQ(c.GetFloat("drivingBlend"), 0.5f);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, Log::Level::Warning);
  EXPECT_TRUE(log.Contains("drivingblend"));
  EXPECT_TRUE(log.Contains("stickman"));
}
