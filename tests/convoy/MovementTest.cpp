#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "convoy/DeltaScript.h"
#include "convoy/MovementController.h"
#include "convoy/SettingsScript.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "support/VecExpect.h"

namespace {

class PointerDeltas : public ::testing::Test {
 protected:
  Engine engine;
  InputSystem& input = InputSystem::Install(engine);
  DeltaScript* delta = nullptr;

  void Make(int screenWidth, int screenHeight, bool withSettings = true) {
    Screen::SetSize(screenWidth, screenHeight);
    if (withSettings) engine.CreateEntity("Settings").Add<SettingsScript>();
    delta = &engine.CreateEntity("Delta").Add<DeltaScript>();
  }
  void Frame() { engine.Step(1.0f / 60.0f); }
};

TEST_F(PointerDeltas, TravelIsScaledToTheReferenceScreenAndTheSensitivity) {
  Make(1080, 1920);
  input.PointerDown({100, 100});
  Frame();
  EXPECT_FLOAT_EQ(delta->deltaX, 0.0f) << "the frame of the press";
  input.PointerMoved({250, 196});
  Frame();
  EXPECT_FLOAT_EQ(delta->deltaX, 150.0f * (720.0f / 1080.0f) * 0.01f);
  EXPECT_FLOAT_EQ(delta->deltaY, 96.0f * (1280.0f / 1920.0f) * 0.01f);
  Frame();
  EXPECT_FLOAT_EQ(delta->deltaX, 0.0f) << "a finger held still";
  EXPECT_FLOAT_EQ(delta->deltaY, 0.0f);
  input.PointerMoved({100, 100});
  input.PointerUp({100, 100});
  Frame();
  EXPECT_FLOAT_EQ(delta->deltaX, 0.0f) << "the frame of the release";
  EXPECT_FLOAT_EQ(delta->deltaY, 0.0f);
}

TEST_F(PointerDeltas, TheFactorsAreTakenOnceFromTheFirstScreen) {
  Make(1080, 1920);
  Screen::SetSize(720, 1280);
  engine.CreateEntity("Settings 2").Add<SettingsScript>();
  EXPECT_FLOAT_EQ(SettingsScript::mulX(), 720.0f / 1080.0f);
  EXPECT_FLOAT_EQ(SettingsScript::mulY(), 1280.0f / 1920.0f);
}

TEST_F(PointerDeltas, WithoutSettingsEveryDeltaIsZero) {
  Make(1080, 1920, false);
  input.PointerDown({100, 100});
  Frame();
  input.PointerMoved({400, 400});
  Frame();
  EXPECT_FLOAT_EQ(delta->deltaX, 0.0f);
  EXPECT_FLOAT_EQ(delta->deltaY, 0.0f);
}

TEST_F(PointerDeltas, ASecondDeltaScriptSwitchesItselfOff) {
  Make(720, 1280);
  DeltaScript& second = engine.CreateEntity("Delta 2").Add<DeltaScript>();
  EXPECT_FALSE(second.enabled());
  EXPECT_EQ(DeltaScript::scr.get(), delta);
  input.PointerDown({0, 0});
  Frame();
  input.PointerMoved({100, 0});
  Frame();
  EXPECT_FLOAT_EQ(second.deltaX, 0.0f);
  EXPECT_FLOAT_EQ(delta->deltaX, 1.0f);
}

class Steering : public ::testing::Test {
 protected:
  Engine engine;
  DeltaScript& delta = engine.CreateEntity("Delta").Add<DeltaScript>();
  Entity& anchor = engine.CreateEntity("Anchor");
  MovementController& mover = anchor.Add<MovementController>();

  // Steering by the input path: limits of ±2 and 5 units a second at full lean.
  void SteerByInput() {
    mover.currentLimit = {-2, 2};
    mover.keySteerSpeed = 5.0f;
    mover.Run(true);
    mover.LeftRight(true);
  }
  // The anchor's x after the keys are held and the stick leans for 0.2 s (ten
  // fixed steps) from startX; then both are let go.
  float SteerFor(float startX, const std::vector<Key>& held, float stick) {
    InputSystem& input = InputSystem::Install(engine);
    anchor.node().SetPosition({startX, 0, 0});
    input.StickMoved(stick);
    for (Key k : held) input.KeyDown(k);
    engine.Step(0.0f);  // the input is sampled after the frame's fixed steps
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    for (Key k : held) input.KeyUp(k);
    input.StickMoved(0.0f);
    engine.Step(0.0f);
    return anchor.node().position().x;
  }
};

TEST_F(Steering, TheAnchorFollowsTheDeltaWithinItsLimitsAndDrivesOn) {
  struct Case {
    const char* what;
    bool leftRight;
    float startX, deltaX, gain;
    float expectedX;
  };
  const Case cases[] = {
      {"a free move", true, 0.0f, 1.0f, 1.5f, 1.5f},
      {"stopped at the right limit", true, 1.5f, 1.0f, 1.0f, 2.0f},
      {"stopped at the left limit", true, 1.5f, -4.0f, 1.0f, -2.0f},
      {"steering off", false, 1.5f, 1.0f, 1.0f, 1.5f},
  };
  mover.currentLimit = {-2, 2};
  mover._forwardSpeed = 10.0f;
  mover.Run(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mover.LeftRight(c.leftRight);
    mover._leftRigtSpeed = c.gain;
    anchor.node().SetPosition({c.startX, 0.5f, 0});
    delta.deltaX = c.deltaX;
    engine.Step(0.02f);  // one fixed step
    ExpectVec(anchor.node().position(), {c.expectedX, 0.5f, 0.2f});
  }
}

// Arrows and A/D steer through the same input path as the pointer: held keys move
// the anchor at keySteerSpeed, within the limits, both at once cancel out.
TEST_F(Steering, HeldSteeringKeysMoveTheAnchorWithinItsLimits) {
  struct Case {
    const char* what;
    std::vector<Key> held;
    float startX;
    float expectedX;  // after 0.2 s (ten fixed steps) at 5 units a second
  };
  const Case cases[] = {
      {"right arrow", {Key::Right}, 0.0f, 1.0f},
      {"D", {Key::D}, 0.0f, 1.0f},
      {"left arrow", {Key::Left}, 0.0f, -1.0f},
      {"A up to the left limit", {Key::A}, -1.5f, -2.0f},
      {"left and right at once", {Key::Left, Key::Right}, 0.5f, 0.5f},
      {"no key", {}, 0.5f, 0.5f},
  };
  SteerByInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(SteerFor(c.startX, c.held, 0.0f), c.expectedX, 1e-4f);
  }
}

// A controller's left stick steers through the same input path, in proportion
// to its lean, added to the keys and never faster than a key alone.
TEST_F(Steering, TheStickSteersWithTheKeysWithinTheKeySpeed) {
  struct Case {
    const char* what;
    float stick;
    std::vector<Key> held;
    float expectedX;  // from 0, after 0.2 s (ten fixed steps) at up to 5 units a second
  };
  const Case cases[] = {
      {"full left", -1.0f, {}, -1.0f},
      {"full right", 1.0f, {}, 1.0f},
      {"half way past the dead zone", 0.6f, {}, 0.5f},
      {"inside the dead zone", -0.15f, {}, 0.0f},
      {"full right and the right key", 1.0f, {Key::Right}, 1.0f},
      {"half right and the right key", 0.6f, {Key::D}, 1.0f},
      {"half right against the left key", 0.6f, {Key::Left}, -0.5f},
      {"full left and the left key", -1.0f, {Key::A}, -1.0f},
  };
  SteerByInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(SteerFor(0.0f, c.held, c.stick), c.expectedX, 1e-4f);
  }
}

TEST_F(Steering, NothingMovesUntilRun) {
  mover._forwardSpeed = 10.0f;
  mover.LeftRight(true);
  mover._leftRigtSpeed = 1.0f;
  mover.currentLimit = {-2, 2};
  delta.deltaX = 1.0f;
  engine.Step(0.1f);
  ExpectVec(anchor.node().position(), {0, 0, 0});
}

}  // namespace
