/*
 * Answers small geometric and statistical questions from its arguments alone, keeping nothing
 * between calls. LookAt and Direction share FlatDirection, so they agree on when two points are
 * too close to give a direction. The highest and lowest searches share Extreme and differ only in
 * the comparison they pass.
 */
#include "geometry/Utils.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/Entity.h"
#include "platform/math/Mathf.h"

namespace {

// Steps shared by LookAt and Direction: the difference, normalised (lengths up
// to 1e-5 become zero), then the height dropped on request without normalising again.
Vec3 FlatDirection(Vec3 from, Vec3 to, bool reverse, bool zeroY) {
  Vec3 d = reverse ? from - to : to - from;
  float length = d.magnitude();
  d = length > 1e-5f ? d / length : Vec3::zero();
  if (zeroY) d.y = 0.0f;
  return d;
}

template <class Better>
std::pair<float, int> Extreme(const std::vector<float>& values, Better better) {
  assert(!values.empty() && "the array statistics need at least one element");
  std::vector<float> copy(values);  // the caller's array stays untouched
  float best = copy[0];
  for (float v : copy)
    if (better(v, best)) best = v;
  // A second pass finds the index, overwriting it at each match: the highest of {2, 5, 5} gives
  // (5, 2).
  int index = 0;
  for (size_t i = 0; i < copy.size(); ++i)
    if (copy[i] == best) index = static_cast<int>(i);
  return {best, index};
}

}  // namespace

Quat Utils::LookAt(Vec3 position, Vec3 target, bool reverse, bool zeroY) {
  Vec3 d = FlatDirection(position, target, reverse, zeroY);
  // Catches coinciding points, and with zeroY also a target straight above or below, whose
  // direction is empty once the height is dropped; LookRotation needs a forward vector.
  if (d.sqrMagnitude() < 9.9999994e-11f) return Quat::identity();
  return Quat::LookRotation(d, Vec3::up());
}

Vec3 Utils::Direction(Vec3 position1, Vec3 position2, bool reverse, bool zeroY) {
  return FlatDirection(position1, position2, reverse, zeroY);
}

Entity* Utils::GetClosestObject(Vec3 origin, const std::vector<Entity*>& objects) {
  float bestDistance = std::numeric_limits<float>::infinity();
  Entity* best = nullptr;
  // Entries must not be null, since each is dereferenced for its position.
  for (Entity* e : objects) {
    float d = Vec3::Distance(origin, e->node().position());
    if (bestDistance > d) {
      bestDistance = d;
      best = e;
    }
  }
  return best;
}

// Each flag picks that component from changeVector: (1, 2, 3) and (7, 8, 9) with only y set give
// (1, 8, 3).
Vec3 Utils::ChangeVector(Vec3 defaultVector, Vec3 changeVector, bool x, bool y, bool z) {
  return {x ? changeVector.x : defaultVector.x, y ? changeVector.y : defaultVector.y,
          z ? changeVector.z : defaultVector.z};
}

float Utils::Angle(Vec3 direction1, Vec3 direction2) {
  float den = std::sqrt(direction1.sqrMagnitude() * direction2.sqrMagnitude());
  if (den < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
  // the clamp.
  return std::acos(Mathf::Clamp(Vec3::Dot(direction1, direction2) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// Also works on a descending range: start 10, end 0, value 4 gives -6 / -10 = 0.6.
float Utils::ReturnIn01Range(float start, float end, float value) {
  float r = (value - start) / (end - start);
  if (r < 0.0f) return 0.0f;
  if (r > 1.0f) return 1.0f;
  return r;
}

std::pair<float, int> Utils::GetHighestFloat(const std::vector<float>& values) {
  return Extreme(values, [](float v, float best) { return v > best; });
}

std::pair<float, int> Utils::GetLowestFloat(const std::vector<float>& values) {
  return Extreme(values, [](float v, float best) { return v < best; });
}

std::pair<float, int> Utils::GetAvarage(const std::vector<float>& values) {
  assert(!values.empty() && "the mean needs at least one element");
  double sum = 0.0;
  for (float v : values) sum += v;
  float mean = static_cast<float>(sum / static_cast<double>(values.size()));
  // Index 0 can mean a match or none: {1, 2} has mean 1.5 and gives (1.5, 0).
  int index = 0;
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == mean) index = static_cast<int>(i);
  return {mean, index};
}

Vec3 Utils::MidPoint(const std::vector<Vec3>& vectors) {
  Vec3 sum;
  for (Vec3 v : vectors) sum += v;
  return sum / static_cast<float>(vectors.size());
}
