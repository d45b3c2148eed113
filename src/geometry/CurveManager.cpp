/*
 * Evaluates a quadratic Bezier curve by nested linear interpolation; the clamped form limits t,
 * then delegates.
 */
#include "geometry/CurveManager.h"

#include "platform/math/Mathf.h"

Vec3 CurveManager::Curve(Vec3 a, Vec3 b, Vec3 c, float t) { return CurveUnclamped(a, b, c, Mathf::Clamp01(t)); }

Vec3 CurveManager::CurveUnclamped(Vec3 a, Vec3 b, Vec3 c, float u) {
  Vec3 p = a + (b - a) * u;
  Vec3 q = b + (c - b) * u;
  return p + (q - p) * u;
}
