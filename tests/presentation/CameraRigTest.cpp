/*
 * Exercises the camera controller, the interface camera and the field of view scaler through
 * engine steps and direct calls, then checks the state the cameras end up in. The controller tests
 * share a rig of target, main camera and controller: they fill in view records, step, and read
 * back the pose, the culling mask or the log. A view speed of 1000 reaches the goal within one
 * step, so those tests check the goal itself, while lower speeds check the easing. The expected
 * fields of view come from the tangent relation between vertical and horizontal angles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "presentation/CameraController.h"
#include "presentation/FOVScaler.h"
#include "presentation/UICamera.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

using View = CameraController::CameraViewTypes;
using Method = CameraController::UpdateMethod;
using Values = CameraController::CameraValues;

namespace {

// Fields not given here keep their defaults; tests that need a rotation, limits, culling or
// framing set them on the returned record.
Values MakeView(View type, Vec3 offset, float speed) {
  Values v;
  v.cameraViewType = type;
  v.offset = offset;
  v.speed = speed;
  return v;
}

// A main camera with a controller following a target at the origin.
struct Rig {
  // The engine comes first because the initialisers below call it, and members are initialised in
  // declaration order. cameraEntity has to precede camera for the same reason.
  Engine engine;
  Entity& target = engine.CreateEntity("Convoy");
  Entity& cameraEntity = engine.CreateEntity("Main Camera");
  Camera& camera = cameraEntity.Add<Camera>();
  CameraController* controller = nullptr;

  // The settings are made after Add and before a test's first step, so the first update already
  // works with the given views, phase, target and camera.
  explicit Rig(std::vector<Values> views, Method method = Method::EveryFrame) {
    camera.isMain = true;
    controller = &cameraEntity.Add<CameraController>();
    controller->cameraValues = std::move(views);
    controller->updateMethod = method;
    controller->target = &target.node();
    controller->cam = &camera;
  }
  Vec3 position() const { return cameraEntity.node().position(); }
};

}  // namespace

TEST(CameraController, FindsTheFirstRecordOfAViewOrFallsBackToTheFirstRecord) {
  // Two StartCamera records with different offsets tell the first match from the last.
  Rig rig({MakeView(View::UpdateCamera, {1, 0, 0}, 1), MakeView(View::StartCamera, {2, 0, 0}, 1),
           MakeView(View::StartCamera, {3, 0, 0}, 1)});
  CameraController& c = *rig.controller;
  EXPECT_EQ(c.GetCameraValue(View::StartCamera), &c.cameraValues[1]);
  EXPECT_EQ(c.GetCameraValue(View::UpdateCamera), &c.cameraValues[0]);

  c.cameraValues = {MakeView(View::UpdateCamera, {1, 0, 0}, 1)};
  EXPECT_EQ(c.GetCameraValue(View::StartCamera), &c.cameraValues[0]);

  // With no record left there is nothing to fall back to, so a caller has to be ready for null.
  c.cameraValues.clear();
  EXPECT_EQ(c.GetCameraValue(View::StartCamera), nullptr);
}

TEST(CameraController, EasesTowardsTheGoalByTheViewSpeedTimesTheTimeStep) {
  struct Case {
    float speed;
    float fraction;  // of the way to the goal after one frame of 0.1 s
  };
  // The fraction is speed times time step, held at 1: 2.5 x 0.1 gives 0.25, while 1000 x 0.1 = 100
  // counts as 1 and lands on the goal without overshooting.
  const Case cases[] = {{0, 0}, {2.5f, 0.25f}, {5, 0.5f}, {10, 1}, {1000, 1}};
  for (const Case& c : cases) {
    Values view = MakeView(View::StartCamera, {0, 10, -20}, c.speed);
    view.rotation = {40, 0, 0};
    Rig rig({view});
    rig.engine.Step(0.1f);
    ExpectVec(rig.position(), Vec3{0, 10, -20} * c.fraction);
    // The rotation is eased by a linear blend of quaternions, not of angles. At a fraction of 0.25
    // that turns about 9.92 degrees of the 40, not 10, and the tolerance of 0.05 is tight enough
    // to tell the two apart.
    const Quat expected = Quat::Lerp(Quat::identity(), Quat::Euler(40, 0, 0), c.fraction);
    EXPECT_LT(Quat::Angle(rig.cameraEntity.node().rotation(), expected), 0.05f) << "speed " << c.speed;
  }
}

TEST(CameraController, FollowsTheTargetWhereverItGoes) {
  Rig rig({MakeView(View::StartCamera, {0, 10, -20}, 1000)});
  // 1000 / 60 is well above 1, so each step must arrive at the goal of its own frame: with the
  // target at z = 30 the camera stands at 30 - 20 = 10.
  for (float z : {5.0f, 30.0f, 31.5f}) {
    rig.target.node().SetPosition({2, 0, z});
    rig.engine.Step(1.0f / 60.0f);
    ExpectVec(rig.position(), {2, 10, z - 20});
  }
}

TEST(CameraController, ClampsEachLimitedAxisLowerBoundFirst) {
  // The target stays at the origin, so the goal before clamping is the offset itself. Raising to
  // the lower bound comes first and lowering to the upper bound last: y = 3 with limits {5, 1}
  // goes up to 5 and then down to 1.
  Values view = MakeView(View::StartCamera, {-5, 3, 100}, 1000);
  view.limitX = true;
  view.xLimit = {-2, 2};  // below the lower bound: raised to it
  view.limitY = true;
  view.yLimit = {5, 1};   // lower above upper: the upper bound wins
  view.limitZ = false;    // z is free
  Rig rig({view});
  rig.engine.Step(0.1f);
  ExpectVec(rig.position(), {-2, 1, 100});

  // The record is read again on each update, so an edited limit takes effect at the next step
  // without a further call. The unclamped goal is still x = -5.
  rig.controller->cameraValues[0].xLimit = {-9, -7};  // above the upper bound: lowered to it
  rig.engine.Step(0.1f);
  EXPECT_NEAR(rig.position().x, -7, 1e-4f);
}

TEST(CameraController, SwitchesTheCullingMaskOnlyForViewsThatAskForIt) {
  Values start = MakeView(View::StartCamera, {}, 1);
  start.changeCulling = true;
  start.cullingMask = LayerBits::Of(3);
  Values update = MakeView(View::UpdateCamera, {}, 1);
  update.cullingMask = LayerBits::Of(7);  // not applied: changeCulling is off
  Rig rig({start, update});
  rig.engine.Step(1.0f / 60.0f);
  EXPECT_EQ(rig.camera.cullingMask, LayerBits::Of(3));

  Entity& other = rig.engine.CreateEntity("Boss");
  // The view and the target change at once, without a step. The mask stays at layer 3 because a
  // view that does not ask for a change leaves the one already in place.
  rig.controller->ChangeCamera(&other.node(), View::UpdateCamera);
  EXPECT_EQ(rig.controller->currentView, View::UpdateCamera);
  EXPECT_EQ(rig.controller->target, &other.node());
  EXPECT_EQ(rig.camera.cullingMask, LayerBits::Of(3));
}

TEST(CameraController, MovesOnlyInThePhaseItWasToldToUseWithThatPhasesTimeStep) {
  // Frames of 1/60 s: the first frame holds no fixed step of 0.02 s, the second one.
  struct Case {
    Method method;
    float afterFrame1;  // fraction of the way to the goal
    float afterFrame2;
  };
  const float dt = 1.0f / 60.0f;
  // At speed 25 a frame covers 25 / 60 = 0.417 of what is left, so two frames cover 1 - 0.583 x
  // 0.583 = 0.66. The physics phase has gathered 0.0167 s after one frame and 0.0333 s after two,
  // which holds exactly one fixed step.
  const Case cases[] = {
      {Method::EveryFrame, 25 * dt, 1 - (1 - 25 * dt) * (1 - 25 * dt)},
      {Method::LateInFrame, 25 * dt, 1 - (1 - 25 * dt) * (1 - 25 * dt)},
      {Method::EveryPhysicsStep, 0, 0.5f},  // 25 × 0.02
  };
  for (const Case& c : cases) {
    Rig rig({MakeView(View::StartCamera, {0, 0, 10}, 25)}, c.method);
    rig.engine.Step(dt);
    EXPECT_NEAR(rig.position().z, 10 * c.afterFrame1, 1e-3f) << static_cast<int>(c.method);
    rig.engine.Step(dt);
    EXPECT_NEAR(rig.position().z, 10 * c.afterFrame2, 1e-3f) << static_cast<int>(c.method);
  }
}

TEST(CameraController, WithoutTargetOrViewsStaysPutAndSaysSoOnce) {
  for (bool hasTarget : {false, true}) {
    LogCapture log;
    // Each pass takes away one thing the controller needs. In the pass without a target the view's
    // speed of 1000 would carry the camera off {1, 2, 3} in a single step if it were still
    // applied.
    Rig rig(hasTarget ? std::vector<Values>{} : std::vector<Values>{MakeView(View::StartCamera, {0, 5, 0}, 1000)});
    if (!hasTarget) rig.controller->target = nullptr;
    rig.cameraEntity.node().SetPosition({1, 2, 3});
    for (int i = 0; i < 5; ++i) rig.engine.Step(1.0f / 60.0f);
    ExpectVec(rig.position(), {1, 2, 3});
    int lines = 0;
    // The comparison adds 0 or 1, so this counts the lines naming the controller over all five
    // steps.
    for (const auto& l : log.lines()) lines += l.text.find("CameraController") != std::string::npos;
    EXPECT_EQ(lines, 1) << (hasTarget ? "no views" : "no target");
  }
}

TEST(CameraController, PlacingAtTheStartViewPutsTheCameraOnItsPoseWithoutBounds) {
  Values view = MakeView(View::StartCamera, {0, 17, -15}, 1);
  view.rotation = {38, 0, 0};
  view.limitY = true;
  view.yLimit = {0, 1};
  Rig rig({view});
  rig.target.node().SetPosition({0, 0, 4});
  // Works at once, without a step, and passes over both the speed of 1 and the y limit of 0 to 1:
  // y stays 17 and z is 4 - 15 = -11.
  rig.controller->PlaceAtStartView();
  ExpectVec(rig.position(), {0, 17, -11});
  EXPECT_LT(Quat::Angle(rig.cameraEntity.node().rotation(), Quat::Euler(38, 0, 0)), 0.01f);

  LogCapture log;
  // Both are cleared together, so the call has to report each of them and not return after the
  // first. The camera keeps the pose it was given above.
  rig.controller->target = nullptr;
  rig.controller->cam = nullptr;
  rig.controller->PlaceAtStartView();
  EXPECT_TRUE(log.Contains("Target is null"));
  EXPECT_TRUE(log.Contains("Camera in null"));
  ExpectVec(rig.position(), {0, 17, -11});
}

// A framed view puts its near point at the bottom height and its far point at
// the top height it names, for any field of view and heading, and follows the
// target; offset.x is kept. When the target leads a group, the near point
// lies as far further back as the group reaches (a reach ahead counts as none).
TEST(CameraController, AFramedViewPutsItsTwoPointsAtTheirScreenHeights) {
  struct Case {
    float pitch;
    float yaw;
    float fieldOfView;
    float aspect;
    float reachBehind;
  };
  const Case cases[] = {{50, 0, 50, 0.5625f, 0},  {50, 0, 70, 0.46f, 0},     {40, 0, 32, 2.0f, 0},
                        {60, 30, 50, 0.75f, 0},   {50, 0, 50, 0.5625f, -7.5f}, {50, 0, 50, 0.5625f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << ", yaw " << c.yaw << ", fov " << c.fieldOfView
                                      << ", reach " << c.reachBehind);
    // The 99s are there to be ignored: a view that still used its offset's y and z would miss both
    // screen heights.
    Values view = MakeView(View::UpdateCamera, {0.5f, 99, 99}, 1000);
    view.rotation = {c.pitch, c.yaw, 0};
    view.frame = true;
    // Each point is a height and a distance ahead, measured from the target, as the height lambda
    // below shows. frameScreen holds the near point's screen height first and the far point's
    // second, as fractions from the bottom.
    view.frameNear = {0, -9};
    view.frameFar = {2, 16};
    view.frameScreen = {0.05f, 0.7f};
    Rig rig({view});
    rig.camera.fieldOfView = c.fieldOfView;
    rig.camera.SetAspect(c.aspect);
    // The callback holds a reference to c, an element of cases, which outlives this pass's rig.
    rig.controller->reachBehind = [&c] { return c.reachBehind; };
    rig.target.node().SetPosition({3, 0, 40});
    rig.engine.Step(0.1f);
    // Only the framed points turn with the yaw. offset.x is added along the world's x axis, 3 +
    // 0.5 = 3.5, even in the case with a yaw of 30.
    const Quat heading = Quat::Euler({0, c.yaw, 0});
    // The framed points lie in the plane of the heading through the target moved by offset.x.
    const Vec3 origin{3.5f, 0, 40};
    auto height = [&](Vec2 yz) { return rig.camera.WorldToViewportPoint(origin + heading * Vec3{0, yz.x, yz.y}).y; };
    // A reach of -7.5 takes the near point from -9 back to -16.5, while a reach of 3 becomes 0 and
    // leaves it at -9.
    EXPECT_NEAR(height(view.frameNear + Vec2{0, std::min(c.reachBehind, 0.0f)}), 0.05f, 1e-3f);
    EXPECT_NEAR(height(view.frameFar), 0.7f, 1e-3f);
    // offset.x is kept: that plane is the middle of the screen.
    EXPECT_NEAR(rig.camera.WorldToViewportPoint(origin + heading * Vec3{0, 0, 5}).x, 0.5f, 1e-3f);
  }
}

// Points the view's pitch cannot frame (a far point above the horizon, a far
// point nearer than the near one) leave the view on its offset, said once.
TEST(CameraController, AFramingThatCannotBeMetKeepsTheOffsetAndSaysSoOnce) {
  struct Case {
    const char* name;
    Vec2 nearPoint;
    Vec2 farPoint;
    Vec2 screen;
  };
  // With a pitch of 20 and a field of view of 50, the top edge of the screen looks 25 - 20 = 5
  // degrees above the horizon. In the last case one ray would have to meet the ground at two
  // distances.
  const Case cases[] = {
      {"the far ray looks up", {0, -9}, {2, 16}, {0.05f, 1.0f}},
      {"the far point is behind the near one", {0, 10}, {0, -10}, {0.05f, 0.7f}},
      {"both at one height", {0, -9}, {0, 16}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Values view = MakeView(View::StartCamera, {0, 12, -10}, 1000);
    view.rotation = {20, 0, 0};
    view.frame = true;
    view.frameNear = c.nearPoint;
    view.frameFar = c.farPoint;
    view.frameScreen = c.screen;
    Rig rig({view});
    rig.camera.fieldOfView = 50;
    rig.camera.SetAspect(0.5625f);
    // Several steps are needed to show that the message is not repeated with each update.
    for (int i = 0; i < 3; ++i) rig.engine.Step(0.1f);
    ExpectVec(rig.position(), {0, 12, -10});
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text.find("cannot be framed") != std::string::npos;
    EXPECT_EQ(lines, 1) << c.name;
  }
}

TEST(UICamera, CopiesTheReferenceFieldOfViewClearsDepthOnlyAndDrawsAtDepth3) {
  Engine engine;
  Camera& main = engine.CreateEntity("Main Camera").Add<Camera>();
  main.fieldOfView = 66;
  Entity& uiEntity = engine.CreateEntity("UI Camera");
  Camera& ui = uiEntity.Add<Camera>();
  UICamera& uiCamera = uiEntity.Add<UICamera>();
  uiCamera.cam = &ui;
  uiCamera.refCamera = &main;
  engine.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(ui.fieldOfView, 66);
  EXPECT_EQ(ui.clearFlags, Camera::ClearFlags::Depth);
  EXPECT_FLOAT_EQ(ui.depth, 3);

  Entity& otherEntity = engine.CreateEntity("Boss Camera");
  otherEntity.node().SetPosition({4, 5, 6});
  otherEntity.node().SetRotation(Quat::Euler(0, 90, 0));
  Camera& other = otherEntity.Add<Camera>();
  other.fieldOfView = 40;
  // Moved away first, so that the matching pose below can only come from the call that follows.
  // That call needs no step to set the parent, the pose and the field of view.
  uiEntity.node().SetPosition({-1, -1, -1});
  uiCamera.ChangeReferanceCamera(&other);
  EXPECT_EQ(uiEntity.node().parent(), &otherEntity.node());
  ExpectVec(uiEntity.node().position(), {4, 5, 6});
  EXPECT_LT(Quat::Angle(uiEntity.node().rotation(), Quat::Euler(0, 90, 0)), 0.01f);
  EXPECT_FLOAT_EQ(ui.fieldOfView, 40);

  uiCamera.ChangeCulling(LayerBits::Of(5));
  EXPECT_EQ(ui.cullingMask, LayerBits::Of(5));
}

TEST(FOVScaler, KeepsTheHorizontalFieldOfViewOnScreensNarrowerThan9By16) {
  struct Case {
    float aspect;
    float verticalFov;
  };
  // 60 degrees high at 9:16 gives half a width of tan(30) x 0.5625 = 0.325 at unit distance.
  // Keeping that at an aspect of 0.5 takes half a height of 0.65, and 2 x atan(0.65) is 66
  // degrees.
  const Case cases[] = {
      {0.5625f, 60.0f}, {0.75f, 60.0f}, {16.0f / 9.0f, 60.0f},  // 9:16 and wider
      {0.5f, 66.0f},                                            // 9:18
      {9.0f / 19.5f, 70.3f},                                    // 9:19.5
  };
  for (const Case& c : cases) {
    Engine engine;
    Camera& cam = engine.CreateEntity("Main Camera").Add<Camera>();
    cam.isMain = true;
    cam.SetAspect(c.aspect);
    engine.CreateEntity("Scaler").Add<FOVScaler>();
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(cam.fieldOfView, c.verticalFov, 0.05f) << "aspect " << c.aspect;
  }
}

// On screens wide enough to pass the widest horizontal field of view the
// vertical one narrows to hold it there; narrower screens are untouched.
TEST(FOVScaler, HoldsTheHorizontalFieldOfViewAtItsWidestOnWideScreens) {
  struct Case {
    float aspect;
    float maxHorizontal;
    float horizontal;  // what the screen then sees across, in degrees
  };
  // Unbounded, an aspect of 2 sees 2 x atan(tan(30) x 2) = 98.2 degrees across; to hold 62 the
  // vertical angle has to fall to 2 x atan(tan(31) / 2) = 33.4. The tall screen would keep about
  // 36 across, so a bound of 20 applies there too.
  const Case cases[] = {
      {2.0f, 62.0f, 62.0f}, {16.0f / 9.0f, 62.0f, 62.0f},
      {0.75f, 62.0f, 46.8f},    // 60 degrees high on 3:4 is 46.8 across: below the bound
      {2.0f, 0.0f, 98.2f},      // no bound
      {0.5f, 20.0f, 20.0f},     // a tall screen beyond the bound narrows too
  };
  for (const Case& c : cases) {
    Engine engine;
    Camera& cam = engine.CreateEntity("Main Camera").Add<Camera>();
    cam.isMain = true;
    cam.SetAspect(c.aspect);
    engine.CreateEntity("Scaler").Add<FOVScaler>().maxHorizontalFOV = c.maxHorizontal;
    engine.Step(1.0f / 60.0f);
    // The tangents of the half angles scale with the aspect, not the angles themselves, so the
    // angle is halved before tan and doubled after atan.
    const float across = 2.0f * std::atan(std::tan(cam.fieldOfView * Mathf::Deg2Rad / 2.0f) * c.aspect) * Mathf::Rad2Deg;
    EXPECT_NEAR(across, c.horizontal, 0.1f) << "aspect " << c.aspect << ", bound " << c.maxHorizontal;
  }
}

TEST(FOVScaler, RefitsEveryFrameOnlyWhenAskedAndNeverForAVirtualCamera) {
  struct Case {
    bool isVirtualCamera;
    bool updateInEditor;
    float afterStart;
    float afterResize;
  };
  // The camera starts at 50, which no fit here produces, so 50 means it was left alone. A fit
  // gives 66 at an aspect of 0.5 and 60 at 0.5625, so 66 after the resize means it was fitted only
  // once.
  const Case cases[] = {
      {false, false, 66.0f, 66.0f},
      {false, true, 66.0f, 60.0f},
      {true, true, 50.0f, 50.0f},
  };
  for (const Case& c : cases) {
    Engine engine;
    Camera& cam = engine.CreateEntity("Main Camera").Add<Camera>();
    cam.isMain = true;
    cam.fieldOfView = 50;
    cam.SetAspect(0.5f);
    FOVScaler& scaler = engine.CreateEntity("Scaler").Add<FOVScaler>();
    scaler.isVirtualCamera = c.isVirtualCamera;
    scaler.updateInEditor = c.updateInEditor;
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(cam.fieldOfView, c.afterStart, 0.05f);
    cam.SetAspect(0.5625f);
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(cam.fieldOfView, c.afterResize, 0.05f);
  }
}
