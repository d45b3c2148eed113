/*
 * Checks how a billboard turns to face away from the main camera: which angles it computes, how
 * they are limited, how the turn is eased and in which phase of a frame it happens. The Billboard
 * struct sets up an engine with one main camera and one turning object; most tests set the
 * component's public fields on it, step frames and compare the resulting rotation with one built
 * from the expected angles. Because the first turn happens within the first frame, fields must be
 * set before stepping. The last test instead fills the component from template files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/ResourceLoader.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/math/Quat.h"
#include "platform/ui/InterfaceRoot.h"
#include "presentation/LookAtCamera.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/VecExpect.h"

using Phase = LookAtCamera::UpdateTypes;

namespace {

// Radians in one degree, for the calls to sin and cos; the engine's own angles are in degrees.
constexpr float kDeg = 3.14159265f / 180.0f;

// A main camera and a billboard; the billboard starts with a rotation of its
// own so that "keeps its rotation" can be told from a turn to identity.
struct Billboard {
  // The references below are initialised from the engine and from each other, so the order of
  // these members has to stay as it is.
  Engine engine;
  Entity& cameraEntity = engine.CreateEntity("Main Camera");
  Camera& camera = cameraEntity.Add<Camera>();
  Entity& object = engine.CreateEntity("Health Bar");
  LookAtCamera& look = object.Add<LookAtCamera>();
  const Quat initial = Quat::Euler(10, 20, 30);

  Billboard(Vec3 cameraAt, Vec3 objectAt) {
    camera.isMain = true;
    cameraEntity.node().SetPosition(cameraAt);
    object.node().SetPosition(objectAt);
    object.node().SetRotation(initial);
  }
  Quat rotation() const { return object.node().rotation(); }
  // One frame, after which the angles of the turn and the rotation they give.
  void ExpectTurnTo(Vec3 angle) {
    // A turn without smoothing is complete after one frame, so both the stored angles and the
    // rotation are final here.
    engine.Step(1.0f / 60.0f);
    // The angles are compared as well as the rotation, because 270 and -90 give the same rotation
    // but behave differently under a limit.
    ExpectVec(look.currentAngle, angle, 1e-3f);
    EXPECT_LT(Quat::Angle(rotation(), Quat::Euler(angle)), 0.01f);
  }
};

}  // namespace

TEST(LookAtCamera, TurnsItsForwardAxisFromTheCameraWithTheAnglesReadIn0To360) {
  struct Case {
    const char* what;
    Vec3 camera;
    Vec3 object;
    bool x, y, z;
    Vec3 angle;  // currentAngle after the turn
  };
  // Used to place an object 5 units from the camera at a heading of 30 degrees: x goes with the
  // sine and z with the cosine.
  const float s30 = std::sin(30 * kDeg), c30 = std::cos(30 * kDeg);
  // An axis that is off is dropped from the direction before the angles are taken. With y off, the
  // camera at (0, 17, -15) and the object at (3, 0, -12) give (3, 0, 3) and a heading of 45. With
  // x off, (5, 0, 5) becomes (0, 0, 5) and the heading 0; with z off it becomes (5, 0, 0) and the
  // heading 90.
  const Case cases[] = {
      {"straight ahead", {0, 2, 0}, {0, 2, 5}, true, true, true, {0, 0, 0}},
      {"ahead on a heading of 30", {1, 0, 1}, {1 + 5 * s30, 0, 1 + 5 * c30}, true, true, true, {0, 30, 0}},
      {"to the left: yaw -90 reads 270", {0, 0, 0}, {-4, 0, 0}, true, true, true, {0, 270, 0}},
      {"behind", {0, 0, 0}, {0, 0, -4}, true, true, true, {0, 180, 0}},
      {"above and ahead: pitch -45 reads 315", {0, 0, 0}, {0, 5, 5}, true, true, true, {315, 0, 0}},
      {"below and ahead", {0, 10, 0}, {0, 5, 5}, true, true, true, {45, 0, 0}},
      {"y off: only the heading, whatever the height", {0, 17, -15}, {3, 0, -12}, true, false, true, {0, 45, 0}},
      {"x off: no heading", {0, 0, 0}, {5, 0, 5}, false, true, true, {0, 0, 0}},
      {"z off: a side on the right is a quarter turn", {0, 0, 0}, {5, 0, 5}, true, true, false, {0, 90, 0}},
      {"straight up has heading 0", {0, 0, 0}, {0, 3, 0}, true, true, true, {270, 0, 0}},
      {"straight down has heading 0", {0, 3, 0}, {0, 0, 0}, true, true, true, {90, 0, 0}},
  };
  for (const Case& c : cases) {
    Billboard b(c.camera, c.object);
    b.look.x = c.x;
    b.look.y = c.y;
    b.look.z = c.z;
    SCOPED_TRACE(c.what);
    b.ExpectTurnTo(c.angle);
    // The forward axis is the used part of the look direction.
    ExpectVec(b.object.node().forward(), b.look.direction().normalized(), 1e-4f);
  }
}

TEST(LookAtCamera, ClampsEachAngleInItsReadFormLowerBoundFirst) {
  struct Case {
    const char* what;
    Vec3 object;  // seen from a camera at the origin
    Vec3 limitMin, limitMax;
    Vec3 angle;
  };
  const float s10 = std::sin(10 * kDeg), c10 = std::cos(10 * kDeg);
  // Limits apply to angles read from 0 to 360, so a yaw of -10 counts as 350 and is cut to 20 by
  // the range 0 to 20, not raised to 0. At most one bound is applied: with 50 as the lower and 40
  // as the upper, an angle of 10 becomes 50 and is not then cut to 40, while 350 is above both and
  // becomes 40.
  const Case cases[] = {
      {"yaw -10 is 350, above 0..20", {-s10, 0, c10}, {0, 0, 0}, {0, 20, 0}, {0, 20, 0}},
      {"yaw -10 is 350, inside 340..355", {-s10, 0, c10}, {0, 340, 0}, {0, 355, 0}, {0, 350, 0}},
      {"yaw 10 below 30..40", {s10, 0, c10}, {0, 30, 0}, {0, 40, 0}, {0, 30, 0}},
      {"each axis on its own: pitch 315 into 0..30, yaw free", {0, 5, 5}, {0, 0, 0}, {30, 360, 0}, {30, 0, 0}},
      {"a lower bound above the upper one, angle under both", {s10, 0, c10}, {0, 50, 0}, {0, 40, 0}, {0, 50, 0}},
      {"a lower bound above the upper one, angle over both", {-s10, 0, c10}, {0, 50, 0}, {0, 40, 0}, {0, 40, 0}},
      {"roll is clamped too", {0, 0, 5}, {0, 0, 15}, {0, 0, 20}, {0, 0, 15}},
  };
  for (const Case& c : cases) {
    Billboard b({0, 0, 0}, c.object);
    b.look.limit = true;
    b.look.limitMin = c.limitMin;
    b.look.limitMax = c.limitMax;
    SCOPED_TRACE(c.what);
    b.ExpectTurnTo(c.angle);
  }
}

TEST(LookAtCamera, KeepsItsRotationWhenThereIsNothingToLookAlong) {
  struct Case {
    const char* what;
    Vec3 object;  // seen from a camera at (0, 1, 0)
    bool x, y, z;
    bool smooth;
    float speed;
    bool hasCamera;
  };
  // In the first four cases the direction that remains after the flags has no usable length, so no
  // angles can be taken from it. In the fifth the speed of 0 gives an easing step of 0, and in the
  // last there is no camera to measure from.
  const Case cases[] = {
      {"only y on, level with the camera", {3, 1, 4}, false, true, false, false, 0, true},
      {"at the camera's position", {0, 1, 0}, true, true, true, false, 0, true},
      {"within 0.00001 of the camera", {0, 1.000005f, 0}, true, true, true, false, 0, true},
      {"every flag off", {3, 4, 5}, false, false, false, false, 0, true},
      {"smooth at speed 0", {3, 4, 5}, true, true, true, true, 0, true},
      {"no camera in the scene", {3, 4, 5}, true, true, true, false, 0, false},
  };
  for (const Case& c : cases) {
    Billboard b({0, 1, 0}, c.object);
    // Removed before the first frame, so the component never sees a camera.
    if (!c.hasCamera) b.engine.DestroyImmediate(b.cameraEntity);
    b.look.x = c.x;
    b.look.y = c.y;
    b.look.z = c.z;
    b.look.smooth = c.smooth;
    b.look.speed = c.speed;
    for (int i = 0; i < 10; ++i) b.engine.Step(1.0f / 60.0f);
    SCOPED_TRACE(c.what);
    // The starting rotation is not the identity, so a fall back to identity fails here too.
    EXPECT_LT(Quat::Angle(b.rotation(), b.initial), 1e-3f);
  }
}

TEST(LookAtCamera, EasesByItsSpeedTimesThePhasesTimeStep) {
  struct Case {
    Phase phase;
    float speed;
    float frame;  // seconds per frame
    int frames;
    std::vector<float> fractions;  // of the way left, one per turn: the first turn, then each tick
  };
  // Each fraction is the speed times the phase's time step: 5 x 0.1 = 0.5 and 2.5 x 0.1 = 0.25. In
  // the physics case the first turn uses the frame time, 25 x 0.012 = 0.3, and the fixed step uses
  // its own, 25 x 0.02 = 0.5. The speed of 1000 would give 100 and is held at 1, so the turn
  // cannot overshoot.
  const Case cases[] = {
      {Phase::EveryFrame, 5, 0.1f, 1, {0.5f, 0.5f}},
      {Phase::LateInFrame, 2.5f, 0.1f, 2, {0.25f, 0.25f, 0.25f}},
      // Frames of 0.012 s: the second holds the first fixed step of 0.02 s.
      {Phase::EveryPhysicsStep, 25, 0.012f, 2, {0.3f, 0.5f}},
      {Phase::EveryFrame, 1000, 0.1f, 1, {1, 1}},
  };
  for (const Case& c : cases) {
    Billboard b({0, 0, 0}, {5, 0, 5});
    b.look.updateType = c.phase;
    b.look.smooth = true;
    b.look.speed = c.speed;
    for (int i = 0; i < c.frames; ++i) b.engine.Step(c.frame);
    const Quat goal = Quat::Euler(0, 45, 0);
    Quat expected = b.initial;
    // Each turn covers its fraction of the way that is left, so the steps have to be chained from
    // the last result and cannot be summed.
    for (float t : c.fractions) expected = Quat::Lerp(expected, goal, t);
    EXPECT_LT(Quat::Angle(b.rotation(), expected), 0.05f) << "phase " << static_cast<int>(c.phase) << " speed " << c.speed;
    // currentAngle holds the angles aimed at, even while the rotation is still on its way there.
    ExpectVec(b.look.currentAngle, {0, 45, 0}, 1e-3f);
  }
}

namespace {

// Walks the billboard round the camera in its Update, 10 degrees of heading per
// frame; it is attached after the billboard, so it moves after the billboard's
// Update and before its LateUpdate.
class Walker : public Behaviour {
 public:
  Node* target = nullptr;
  int frame = 0;

 protected:
  void Update() override {
    ++frame;
    const float yaw = 10.0f * static_cast<float>(frame) * kDeg;
    target->SetPosition({5 * std::sin(yaw), 0, 5 * std::cos(yaw)});
  }
};

}  // namespace

TEST(LookAtCamera, TurnsOnlyInThePhaseItWasToldToUse) {
  struct Case {
    Phase phase;
    // The heading shows whose position was read. EveryFrame runs before the walker moves and lags
    // a frame behind; LateInFrame runs after it and does not. EveryPhysicsStep turns once at the
    // start, then at 0.02 s in frame two, where it sees 10, and at 0.04 s in frame four, where it
    // sees the 30 of frame three.
    float yawAfterFrame[4];
  };
  // Frames of 0.012 s: fixed steps of 0.02 s fall in the second and fourth frame,
  // before that frame's Update.
  const Case cases[] = {
      {Phase::EveryFrame, {0, 10, 20, 30}},
      {Phase::LateInFrame, {10, 20, 30, 40}},
      {Phase::EveryPhysicsStep, {0, 10, 10, 30}},
  };
  for (const Case& c : cases) {
    Billboard b({0, 0, 0}, {0, 0, 5});
    b.look.updateType = c.phase;
    // Created after the billboard so that its Update runs second; the expected headings depend on
    // that order.
    Walker& walker = b.engine.CreateEntity("Walker").Add<Walker>();
    walker.target = &b.object.node();
    for (int i = 0; i < 4; ++i) {
      b.engine.Step(0.012f);
      EXPECT_NEAR(b.look.currentAngle.y, c.yawAfterFrame[i], 1e-3f)
          << "phase " << static_cast<int>(c.phase) << " frame " << i + 1;
    }
  }
}

TEST(LookAtCamera, PointsAnInterfaceRootOnItsEntityAtTheMainCamera) {
  Billboard b({0, 0, 0}, {0, 0, 5});
  Camera& other = b.engine.CreateEntity("Other Camera").Add<Camera>();
  InterfaceRoot& root = b.object.Add<InterfaceRoot>();
  root.renderMode = InterfaceRoot::RenderMode::World;
  // Set to another camera first, so that the switch to the main camera shows as a change.
  root.worldCamera = &other;
  Entity& elsewhere = b.engine.CreateEntity("Other Root");
  InterfaceRoot& untouched = elsewhere.Add<InterfaceRoot>();
  untouched.worldCamera = &other;
  b.engine.Step(1.0f / 60.0f);
  EXPECT_EQ(root.worldCamera.get(), &b.camera);
  // This root's entity has no LookAtCamera, so its camera must be left alone.
  EXPECT_EQ(untouched.worldCamera.get(), &other);
}

TEST(LookAtCamera, TemplateFieldsReachTheBehaviourAndABadPhaseFallsBackToEveryFrame) {
  Engine engine;
  TempDir resources;
  resources.Write("templates/Bar.json", R"({"name": "Bar", "components": [{"type": "LookAtCamera", "fields": {
      "updateType": "LateInFrame", "x": false, "y": true, "z": false, "limit": true,
      "limitMin": [1, 2, 3], "limitMax": [300, 359, 20], "smooth": true, "speed": 4}}]})");
  resources.Write("templates/Bad Bar.json",
                  R"({"name": "Bad Bar", "components": [{"type": "LookAtCamera", "fields": {"updateType": "EveryTick"}}]})");
  LogCapture log;
  EXPECT_EQ(ResourceLoader::LoadAll(resources.str()), 1);
  const std::string errors = log.Text(Log::Level::Error);
  // The message has to name the file, the path to the field and the accepted values, so that the
  // mistake can be found from the log alone.
  EXPECT_NE(errors.find("Bad Bar.json: components[0].fields.updateType: expected one of \"EveryFrame\", "
                        "\"EveryPhysicsStep\", \"LateInFrame\""),
            std::string::npos)
      << errors;

  // No frame is stepped before the checks, so the fields must be filled in by the time Instantiate
  // returns.
  const LookAtCamera& look = *engine.Instantiate(*ResourceLoader::FindTemplate("Bar")).Get<LookAtCamera>();
  EXPECT_EQ(look.updateType, Phase::LateInFrame);
  EXPECT_FALSE(look.x);
  EXPECT_TRUE(look.y);
  EXPECT_FALSE(look.z);
  EXPECT_TRUE(look.limit);
  ExpectVec(look.limitMin, {1, 2, 3});
  ExpectVec(look.limitMax, {300, 359, 20});
  EXPECT_TRUE(look.smooth);
  EXPECT_FLOAT_EQ(look.speed, 4);

  const Template* bad = ResourceLoader::FindTemplate("Bad Bar");
  ASSERT_NE(bad, nullptr);
  // A wrong phase name is reported but does not drop the template: it can still be found and
  // instantiated, with the phase at EveryFrame.
  EXPECT_EQ(engine.Instantiate(*bad).Get<LookAtCamera>()->updateType, Phase::EveryFrame);
}
