/*
 * Checks that a Stickman turns its type into a pose by setting the weight of layer 1 and the
 * drivingBlend value on the AnimationController of its own entity. Character builds such an entity
 * with both values at 0.5, so a value that was set can be told from one left alone. The tests then
 * step the engine, since the pose is applied on the first frame and not when the component is
 * added. The remaining tests cover an entity with no controller and types that arrive through
 * template files.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/effects/AnimationController.h"
#include "presentation/Stickman.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Pose = Stickman::Type;

namespace {

// A character whose controller has the shared layout: a base layer, the pose
// layer and the driving blend, both starting away from every pose's value.
struct Character {
  // Members are initialised in the order they are declared: the entity needs the engine, and the
  // animator needs the entity.
  Engine engine;
  Entity& entity = engine.CreateEntity("Stickman");
  AnimationController& animator = entity.Add<AnimationController>();
  Stickman* stickman = nullptr;

  explicit Character(Pose type) {
    // The base layer already holds index 0, so this one becomes index 1, which layer() reads.
    animator.AddLayer("Gangster", 0.5f);
    animator.AddFloat("drivingBlend", 0.5f);
    stickman = &entity.Add<Stickman>();
    // Set after the component is added but before any step, which is early enough for the first
    // frame to use it.
    stickman->type = type;
  }
  float layer() const { return animator.GetLayerWeight(1); }
  float blend() const { return animator.GetFloat("drivingBlend"); }
};

}  // namespace

TEST(Stickman, PicksThePoseOfItsTypeBeforeTheFirstFrameAndKeepsIt) {
  struct Case {
    Pose type;
    float layer;
    float blend;
  };
  // Each row gives the values after one frame, starting from 0.5 and 0.5. The plain driver takes
  // both to 0, while driverAtv takes the layer to 0 and the blend to 1.
  const Case cases[] = {
      {Pose::driver, 0, 0},
      {Pose::driverAtv, 0, 1},
      {Pose::gangster, 1, 0.5f},             // the blend is not touched
      {static_cast<Pose>(3), 0.5f, 0.5f},    // an unknown type changes nothing
      {static_cast<Pose>(-1), 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    Character ch(c.type);
    EXPECT_FLOAT_EQ(ch.layer(), 0.5f) << "nothing is applied before the first frame";
    ch.engine.Step(1.0f / 60.0f);
    const int type = static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(ch.layer(), c.layer) << "type " << type;
    EXPECT_FLOAT_EQ(ch.blend(), c.blend) << "type " << type;
    EXPECT_FLOAT_EQ(ch.animator.GetLayerWeight(0), 1) << "the base layer is never touched";

    // The pose is picked once: a later change of type or of the controller stays.
    ch.stickman->type = Pose::gangster;
    // No pose uses 0.25, so applying the gangster type again would show up as a weight of 1.
    ch.animator.SetLayerWeight(1, 0.25f);
    for (int i = 0; i < 3; ++i) ch.engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(ch.layer(), 0.25f) << "type " << type;
  }
}

TEST(Stickman, WithoutAControllerSaysSoOnceAndDoesNothing) {
  Engine engine;
  LogCapture log;
  Entity& entity = engine.CreateEntity("Lonely Stickman");
  Stickman& stickman = entity.Add<Stickman>();
  stickman.type = Pose::driverAtv;
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
  // A direct call takes the same path without a controller; after three frames and this call there
  // must still be just one log line.
  stickman.SetAnimationLayerWeight(Pose::gangster);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Stickman on 'Lonely Stickman': no AnimationController"));
}

TEST(Stickman, TemplateTypeReachesTheBehaviourAndAnUnknownOneFallsBackToDriver) {
  Engine engine;
  TempDir resources;
  const std::string controller =
      R"({"type": "AnimationController", "fields": {"layers": [{"name": "Gangster", "weight": 0.5}],
                                                 "parameters": [{"name": "drivingBlend", "value": 0.5}]}})";
  resources.Write("templates/Gangster.json", R"({"name": "Gangster", "components": [)" + controller +
                                                 R"(, {"type": "Stickman", "fields": {"type": "gangster"}}]})");
  resources.Write("templates/Pilot.json", R"({"name": "Pilot", "components": [)" + controller +
                                              R"(, {"type": "Stickman", "fields": {"type": "pilot"}}]})");
  LogCapture log;
  // The unknown type is counted as one error, yet the Pilot template stays available and is
  // instantiated below.
  EXPECT_EQ(ResourceLoader::LoadAll(resources.str()), 1);
  const std::string errors = log.Text(Log::Level::Error);
  // The index is 1 because the controller is component 0 in both templates.
  EXPECT_NE(errors.find("Pilot.json: components[1].fields.type: expected one of \"driver\", \"driverAtv\", \"gangster\""),
            std::string::npos)
      << errors;

  Entity& gangster = engine.Instantiate(*ResourceLoader::FindTemplate("Gangster"));
  Entity& pilot = engine.Instantiate(*ResourceLoader::FindTemplate("Pilot"));
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(gangster.Get<Stickman>()->type, Pose::gangster);
  EXPECT_FLOAT_EQ(gangster.Get<AnimationController>()->GetLayerWeight(1), 1);
  EXPECT_FLOAT_EQ(gangster.Get<AnimationController>()->GetFloat("drivingBlend"), 0.5f);
  // The rejected value leaves the type at driver, so the first frame takes both the layer and the
  // blend from 0.5 to 0.
  EXPECT_EQ(pilot.Get<Stickman>()->type, Pose::driver);
  EXPECT_FLOAT_EQ(pilot.Get<AnimationController>()->GetLayerWeight(1), 0);
  EXPECT_FLOAT_EQ(pilot.Get<AnimationController>()->GetFloat("drivingBlend"), 0);
}
