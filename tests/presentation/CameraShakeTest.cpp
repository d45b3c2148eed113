#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "presentation/CameraController.h"
#include "presentation/CameraShake.h"

namespace {

using View = CameraController::CameraViewTypes;

bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A main camera, optionally on a rig easing after a target late in the frame
// (as in the game scene), and optionally a shake made after it. Two of these
// stepped alike tell the shake's push apart from the camera's own movement.
struct Rig {
  Engine engine;
  Entity& target = engine.CreateEntity("Convoy");
  Entity& cameraEntity = engine.CreateEntity("Main Camera");
  CameraShake* shake = nullptr;

  Rig(bool follow, bool withShake) {
    cameraEntity.node().SetPositionAndRotation({0, 15, -10}, Quat::Euler({40, 0, 0}));
    cameraEntity.Add<Camera>().isMain = true;
    if (follow) {
      auto& rig = cameraEntity.Add<CameraController>();
      CameraController::CameraValues view;
      view.cameraViewType = View::StartCamera;
      view.offset = {0, 15, -10};
      view.rotation = {40, 0, 0};
      view.speed = 3;
      rig.cameraValues = {view};
      rig.updateMethod = CameraController::UpdateMethod::LateInFrame;
      rig.target = &target.node();
    }
    if (withShake) shake = &engine.CreateEntity("Phase Effects").Add<CameraShake>();
  }
  // The target drives on, so that the camera's own pose keeps changing.
  void Frame(bool targetMoves) {
    if (targetMoves) target.node().Translate({0.05f, 0, 0.2f});
    engine.Step(1.0f / 60.0f);
  }
  Vec3 at() const { return cameraEntity.node().localPosition(); }
};

}  // namespace

// The push grows back to nothing within the shake's time, real time even when
// the game is paused, and leaves the camera bit for bit where it would be
// without it: standing still, or following a moving target late in the frame.
TEST(CameraShake, DecaysWithinItsTimeAndLeavesTheCameraExactlyAtItsOwnPose) {
  const struct {
    const char* name;
    bool follow;
    float timeScale;
  } cases[] = {{"a camera standing still", false, 1.0f},
               {"a camera following a moving target", true, 1.0f},
               {"a paused game", false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig shaken(c.follow, true), plain(c.follow, false);
    for (Rig* r : {&shaken, &plain}) {
      r->engine.Step(1.0f / 60.0f);
      r->engine.clock().timeScale = c.timeScale;
    }
    shaken.shake->durationSeconds = 0.35f;
    shaken.shake->amplitude = 0.3f;
    shaken.shake->Shake();

    float early = 0.0f, late = 0.0f;
    int frames = 0;
    while (shaken.shake->isShaking() && frames < 600) {
      shaken.Frame(c.follow);
      plain.Frame(c.follow);
      ++frames;
      const float push = (shaken.at() - plain.at()).magnitude();
      EXPECT_LE(push, 0.3f * 1.3f) << "frame " << frames;
      if (frames <= 7)
        early = std::fmax(early, push);
      else if (frames >= 15)
        late = std::fmax(late, push);
    }
    EXPECT_NEAR(frames, 21, 1) << "0.35 s at 60 frames a second";
    EXPECT_GT(early, 0.1f) << "a shake that can be seen";
    EXPECT_LT(late, early * 0.3f) << "dying away";
    for (int i = 0; i < 30; ++i) {
      EXPECT_TRUE(Same(shaken.at(), plain.at())) << "frame " << frames + i << ": " << shaken.at().x << ", "
                                                 << shaken.at().y << ", " << shaken.at().z << " against "
                                                 << plain.at().x << ", " << plain.at().y << ", " << plain.at().z;
      shaken.Frame(c.follow);
      plain.Frame(c.follow);
    }
    const Quat turned = shaken.cameraEntity.node().rotation(), own = plain.cameraEntity.node().rotation();
    EXPECT_TRUE(turned.x == own.x && turned.y == own.y && turned.z == own.z && turned.w == own.w)
        << "only the position is pushed";
  }
}
