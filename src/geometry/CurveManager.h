#pragma once

#include "platform/math/Vec3.h"

// The quadratic curve thrown objects follow: a to c, pulled toward b.
class CurveManager {
 public:
  // The point at t (clamped to 0..1) by repeated linear interpolation.
  static Vec3 Curve(Vec3 a, Vec3 b, Vec3 c, float t);
  // The same parabola, extrapolated for t outside 0..1.
  static Vec3 CurveUnclamped(Vec3 a, Vec3 b, Vec3 c, float t);
};
