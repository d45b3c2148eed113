/*
 * Builds keyframed curves and evaluates them with cubic Hermite interpolation. The constructor
 * sorts the keys and AddKey inserts in order, which the end checks and the binary search in
 * Evaluate depend on.
 */
#include "platform/math/KeyCurve.h"

#include <algorithm>
#include <cmath>

KeyCurve::KeyCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

KeyCurve KeyCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time would divide by zero, so they get a flat slope.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return KeyCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

KeyCurve KeyCurve::Smooth(float t0, float v0, float t1, float v1) {
  return KeyCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

KeyCurve KeyCurve::Constant(float t0, float t1, float value) {
  return KeyCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

void KeyCurve::AddKey(Key key) {
  // Inserts after keys of equal time, matching the stable sort in the constructor.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Key& k) { return t < k.time; });
  keys_.insert(at, key);
}

float KeyCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // A time strictly between the first and last key puts next after begin and before end, so both
  // neighbours exist.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  const Key& k1 = *next;
  const Key& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // An infinite tangent means a step: hold the left key's value.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt. Smooth(0, 0, 1,
  // 10) at 0.25 gives h01 = 0.15625, so 1.5625.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}
