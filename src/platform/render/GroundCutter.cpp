#include "platform/render/GroundCutter.h"

#include <algorithm>
#include <cmath>

namespace {

// Off-axis terms of a level matrix are zero; this allows for rounding.
constexpr float kLevel = 1e-4f;
// Pieces thinner than this (metres) are dropped.
constexpr float kSliver = 1e-4f;
// How far above a plane a cover's top must be to count as over it, not beside it.
constexpr float kAbove = 1e-4f;
// How far the eye must be over a cover's top: nearer, the camera's near plane
// could clip the top away and open the view under it.
constexpr float kEyeClearance = 1.0f;

bool Empty(const GroundCutter::Area& a) { return a.x1 - a.x0 <= kSliver || a.z1 - a.z0 <= kSliver; }

}  // namespace

bool GroundCutter::AreaOf(const float* m, bool box, Area& area) {
  // Columns 0..2 are the scaled axes: only their diagonal may be non-zero.
  for (int i : {1, 2, 4, 6, 8, 9})
    if (std::fabs(m[i]) > kLevel) return false;
  if (m[0] < kSmallest || m[10] < kSmallest || m[5] <= 0.0f) return false;
  area.x0 = m[12] - 0.5f * m[0];
  area.x1 = m[12] + 0.5f * m[0];
  area.z0 = m[14] - 0.5f * m[10];
  area.z1 = m[14] + 0.5f * m[10];
  // A plane is flat at its origin's height; a box spans its height around it.
  const float half = box ? 0.5f * m[5] : 0.0f;
  area.bottom = m[13] - half;
  area.top = m[13] + half;
  return true;
}

bool GroundCutter::Cut(const Area& plane, float eyeY, std::vector<Area>& pieces) {
  scratch_.clear();
  scratch_.push_back(plane);
  bool cut = false;
  for (const Area& cover : covers_) {
    if (cover.top <= plane.top + kAbove || eyeY <= cover.top + kEyeClearance) continue;
    const float margin = plane.top >= cover.bottom ? 0.0f : (cover.bottom - plane.top) * kFlattestSlope;
    Area hole = cover;
    hole.x0 += margin, hole.z0 += margin, hole.x1 -= margin, hole.z1 -= margin;
    if (Empty(hole)) continue;
    const size_t count = scratch_.size();
    for (size_t i = 0; i < count; ++i) {
      const Area p = scratch_[i];
      if (hole.x0 >= p.x1 || hole.x1 <= p.x0 || hole.z0 >= p.z1 || hole.z1 <= p.z0) continue;
      cut = true;
      // What is left of p: the strips left and right of the hole, then below and above it.
      Area left = p, right = p, below = p, above = p;
      left.x1 = hole.x0;
      right.x0 = hole.x1;
      below.x0 = above.x0 = std::max(p.x0, hole.x0);
      below.x1 = above.x1 = std::min(p.x1, hole.x1);
      below.z1 = hole.z0;
      above.z0 = hole.z1;
      scratch_[i].x1 = scratch_[i].x0;  // emptied, dropped below
      for (const Area& a : {left, right, below, above})
        if (!Empty(a)) scratch_.push_back(a);
    }
    scratch_.erase(std::remove_if(scratch_.begin(), scratch_.end(), Empty), scratch_.end());
    if (scratch_.size() > kMostPieces) return false;
  }
  if (!cut) return false;
  pieces.assign(scratch_.begin(), scratch_.end());
  return true;
}
