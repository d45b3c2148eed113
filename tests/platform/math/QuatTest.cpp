/*
 * Pins down the rotation and vector conventions that other code builds on: the order in which
 * Euler angles apply, the range they read back in, and the tolerance of comparisons. Rotations are
 * mostly judged by where they send the forward and up axes, or by the angle between them, rather
 * than by their raw components.
 */
#include <gtest/gtest.h>

#include "support/VecExpect.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

TEST(Quat, EulerConventionRollThenPitchThenYaw) {
  struct Case {
    Vec3 euler;
    Vec3 forwardBecomes;
    Vec3 upBecomes;
  };
  // Traced for {90, 90, 0}: pitch first sends forward to -y, which yaw about y leaves alone, and
  // sends up to +z, which yaw then turns to +x.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // positive yaw turns +z toward +x
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // positive pitch tilts forward down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll turns up toward -x
      {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch is applied before yaw
      {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},   // roll is applied first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Quat q = Quat::Euler(c.euler);
    ExpectVec(q * Vec3::forward(), c.forwardBecomes);
    ExpectVec(q * Vec3::up(), c.upBecomes);
  }
}

TEST(Quat, EulerAnglesReadBackInTheirRange) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},      {{0, 0, -45}, {0, 0, 315}},       {{30, 200, 100}, {30, 200, 100}},
      {{0, 360, 0}, {0, 0, 0}},        {{0, 0.001f, 0}, {0, 0.001f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    Vec3 e = Quat::Euler(c.in).eulerAngles();
    ExpectVec(e, c.out, 2e-3f);
    // The range is 0 to 360 shifted down by 0.0001 radian, about 0.00573 degrees. So -10 reads
    // back as 350, while -0.004 is inside the range and stays negative.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, -0.005729578f);
      EXPECT_LE(a, 359.99426f);
    }
  }
  // A tiny negative angle stays just below zero instead of wrapping to 360.
  EXPECT_NEAR(Quat::Euler(0, -0.004f, 0).eulerAngles().y, -0.004f, 1e-3f);
}

TEST(Quat, LookRotationSlerpAndAngle) {
  Quat look = Quat::LookRotation({3, 0, 4});
  ExpectVec(look * Vec3::forward(), {0.6f, 0, 0.8f});
  ExpectVec(look * Vec3::up(), {0, 1, 0});
  // A zero vector has no direction to face, so the result is no rotation.
  EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity());
  ExpectVec(Quat::LookRotation(Vec3::up()) * Vec3::forward(), {0, 1, 0});  // parallel to up still faces it

  Quat a = Quat::identity(), b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
  EXPECT_NEAR(Quat::Angle(a, Quat::Lerp(a, b, 2.0f)), 90.0f, 1e-2f);  // factor clamped
  EXPECT_NEAR(Quat::Angle(a, Quat::RotateTowards(a, b, 30.0f)), 30.0f, 1e-2f);
  EXPECT_EQ(Quat::Euler(0, 10, 0), Quat::identity() * Quat::Euler(0, 10, 0));
}

TEST(Vec3, EqualityMoveTowardsAndLerp) {
  // Equality is approximate: a gap of 9e-6 still counts as equal, one of 2e-5 does not.
  EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3.000009f));
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.00002f));
  ExpectVec(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectVec(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  ExpectVec(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
  ExpectVec(Vec3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0});
  // Too short to give a reliable direction, so it normalises to zero instead of to a unit vector.
  EXPECT_EQ(Vec3(0, 0, 5e-6f).normalized(), Vec3::zero());
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg, 57.29578f);
  EXPECT_FLOAT_EQ(Mathf::Deg2Rad, 0.017453292f);
}
