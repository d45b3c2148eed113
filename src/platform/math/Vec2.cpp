/*
 * Holds the Vec2 functions that need Mathf or more than a line.
 */
#include "platform/math/Vec2.h"

#include "platform/math/Mathf.h"

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
  Vec2 d = target - current;
  float sq = d.sqrMagnitude();
  // The zero test also guards the division below. A negative delta moves away from target.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}
