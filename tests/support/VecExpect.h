#pragma once

#include <gtest/gtest.h>

#include "platform/math/Vec3.h"

// Component-wise closeness of two vectors, each component reported on its own.
inline void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}
