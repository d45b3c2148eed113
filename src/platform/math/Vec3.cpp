/*
 * Holds the Vec3 operations that need a guard against zero lengths or rounding.
 */
#include "platform/math/Vec3.h"

#include "platform/math/Mathf.h"

Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  Vec3 d = target - current;
  float sq = d.sqrMagnitude();
  // From the origin to {0, 3, 4} with delta 2, 25 exceeds 4, so the step ends at {0, 1.2, 1.6}.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}

float Vec3::Angle(Vec3 from, Vec3 to) {
  float den = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (den < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN, hence the clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < 1.17549435e-38f) return zero();
  // Dividing by the squared length means onNormal need not be a unit vector.
  return onNormal * (Dot(v, onNormal) / sq);
}

Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
