#include "platform/effects/AnimationController.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/math/Quat.h"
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

namespace {

// A figure with two arms, posed by a blend between "Down" and "Up" on "lift"
// and an "Aim" layer that names the right arm only.
struct Figure {
  Engine engine;
  Entity& root = engine.CreateEntity("figure");
  Entity& left = engine.CreateEntity("ArmLeft", &root.node());
  Entity& right = engine.CreateEntity("ArmRight", &root.node());
  Entity& head = engine.CreateEntity("Head", &root.node());
  AnimationController& c = root.Add<AnimationController>();

  Figure() {
    head.node().SetLocalEulerAngles({0, 30, 0});
    c.AddFloat("lift", 0.0f);
    c.AddLayer("Aim", 0.0f, "Aim");
    c.AddPose({"Down", {{"ArmLeft", {10, 0, 0}}, {"ArmRight", {10, 0, 0}}}});
    c.AddPose({"Up", {{"ArmLeft", {90, 0, 0}}, {"ArmRight", {90, 0, 0}}}});
    c.AddPose({"Aim", {{"ArmRight", {0, 0, 80}}, {"Head", {0, -40, 0}}}});
    c.SetBlend("lift", {{1, "Up"}, {0, "Down"}});  // out of order on purpose
  }
  static float Angle(const Entity& e, Vec3 euler) { return Quat::Angle(e.node().localRotation(), Quat::Euler(euler)); }
};

}  // namespace

TEST(AnimationController, PosesJointsByTheBlendAndTheLayersOverIt) {
  struct Case {
    float lift;
    float aim;
    Vec3 left;
    Vec3 right;
    Vec3 head;
  };
  const Case cases[] = {
      {0, 0, {10, 0, 0}, {10, 0, 0}, {0, 30, 0}},    // the head is in no blend pose: it keeps its rest
      {1, 0, {90, 0, 0}, {90, 0, 0}, {0, 30, 0}},
      {0.5f, 0, {50, 0, 0}, {50, 0, 0}, {0, 30, 0}},
      {-3, 0, {10, 0, 0}, {10, 0, 0}, {0, 30, 0}},   // clamped to the first point
      {7, 0, {90, 0, 0}, {90, 0, 0}, {0, 30, 0}},    // and to the last
      {1, 1, {90, 0, 0}, {0, 0, 80}, {0, -40, 0}},   // the layer turns only what its pose names
  };
  for (const Case& k : cases) {
    Figure f;
    f.c.SetFloat("lift", k.lift);
    f.c.SetLayerWeight(1, k.aim);
    f.engine.Step(1.0f / 60.0f);
    EXPECT_LT(Figure::Angle(f.left, k.left), 0.5f) << k.lift << " " << k.aim;
    EXPECT_LT(Figure::Angle(f.right, k.right), 0.5f) << k.lift << " " << k.aim;
    EXPECT_LT(Figure::Angle(f.head, k.head), 0.5f) << k.lift << " " << k.aim;
  }
}

TEST(AnimationController, PosesAgainOnlyAfterAChangeAndFromTheSameRest) {
  Figure f;
  f.c.SetLayerWeight(1, 1.0f);
  f.engine.Step(1.0f / 60.0f);
  EXPECT_LT(Figure::Angle(f.head, {0, -40, 0}), 0.5f);

  // Nothing changed: a rotation set from outside stays.
  f.left.node().SetLocalEulerAngles({0, 0, 45});
  f.engine.Step(1.0f / 60.0f);
  EXPECT_LT(Figure::Angle(f.left, {0, 0, 45}), 0.5f);

  // Switching the layer off returns the head to its rest, not to the aimed pose,
  // also when a pose added later makes the controller look for its joints again.
  f.c.AddPose({"Nod", {{"Head", {20, 0, 0}}}});
  f.c.SetLayerWeight(1, 0.0f);
  f.engine.Step(1.0f / 60.0f);
  EXPECT_LT(Figure::Angle(f.head, {0, 30, 0}), 0.5f);
  EXPECT_LT(Figure::Angle(f.left, {10, 0, 0}), 0.5f);
}

TEST(AnimationController, AJointOrPoseThatIsNotThereIsLoggedOnceAndLeftOut) {
  Figure f;
  f.c.AddPose({"Down", {{"ArmLeft", {10, 0, 0}}, {"Tail", {5, 0, 0}}}});
  f.c.AddLayer("Wave", 1.0f, "Wave");
  LogCapture log;
  f.engine.Step(1.0f / 60.0f);
  EXPECT_LT(Figure::Angle(f.left, {10, 0, 0}), 0.5f);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Tail")) << log.lines()[0].text;
}
