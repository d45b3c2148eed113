#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"

TEST(Camera, WorldToScreenAndBackThroughTheRay) {
  Engine engine;
  Entity& e = engine.CreateEntity("cam");
  e.node().SetPosition({0, 10, -10});
  e.node().SetRotation(Quat::Euler(45, 0, 0));
  Camera& cam = e.Add<Camera>();
  cam.fieldOfView = 60;
  EXPECT_EQ(Camera::main(), &cam);

  // A point straight ahead lands in the centre, at its distance.
  Vec3 ahead = e.node().position() + e.node().forward() * 8.0f;
  Vec3 s = cam.WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 360, 1e-2);
  EXPECT_NEAR(s.y, 640, 1e-2);
  EXPECT_NEAR(s.z, 8, 1e-4);

  // A point up and right of the view axis lands up and right on screen, and the
  // ray through that pixel passes through the point.
  Vec3 p{2, 1, 3};
  Vec3 sp = cam.WorldToScreenPoint(p);
  EXPECT_GT(sp.x, 360);
  Ray r = cam.ScreenPointToRay({sp.x, sp.y});
  Vec3 onRay = r.GetPoint(Vec3::Distance(r.origin, p));
  EXPECT_LT(Vec3::Distance(onRay, p), 1e-3f);
  Vec3 back = cam.ScreenToWorldPoint(sp);
  EXPECT_LT(Vec3::Distance(back, p), 1e-3f);

  // The top edge of the screen is half the vertical field of view above the axis.
  Vec3 top = e.node().position() + Quat::Euler(45 - 30, 0, 0) * Vec3::forward() * 5.0f;
  EXPECT_NEAR(cam.WorldToScreenPoint(top).y, 1280, 0.5);

  Camera& second = engine.CreateEntity("ui").Add<Camera>();
  second.isMain = true;
  EXPECT_EQ(Camera::main(), &second);
  engine.DestroyImmediate(second.entity());
  EXPECT_EQ(Camera::main(), &cam);
}
