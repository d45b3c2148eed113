#pragma once

#include <cstddef>
#include <vector>

// Finds the parts of level ground planes that higher opaque tops hide, so that
// they are not drawn: the road's surface over the verge, the verge over the
// water. On a software rasteriser every layer of ground costs a whole screen of
// pixels even when the depth test throws it away.
//
// Covers are level boxes and upward planes (no rotation, positive scales), as
// given by their model matrices; a plane under a cover loses the part of its
// rectangle that the cover hides from an eye well above the cover. A box hides what
// lies inside its height span completely (its sides close it); a plane hides
// what lies a gap below it only away from its edges, where a slanting look
// could pass under it: the hidden rectangle is shrunk by the gap times the
// flattest slope worth keeping (kFlattestSlope), which leaves nothing that
// shows more than a fraction of a pixel.
//
// The lists are reused and only grow.
class GroundCutter {
 public:
  // A level rectangle in world x and z, between two heights (equal for a plane).
  struct Area {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float bottom = 0, top = 0;
  };
  // Horizontal distance per unit of height of the flattest look a plane's edge is kept for.
  static constexpr float kFlattestSlope = 50.0f;
  // Covers and planes smaller than this across (metres) are left alone: they cost little.
  static constexpr float kSmallest = 1.0f;
  // Most pieces a plane is cut into; a plane that would need more is drawn whole.
  static constexpr std::size_t kMostPieces = 16;

  // The area of a level box or upward plane from its column-major model
  // matrix; false when it is rotated, mirrored or small.
  static bool AreaOf(const float* model, bool box, Area& area);

  void Clear() { covers_.clear(); }
  void AddCover(const Area& cover) { covers_.push_back(cover); }
  // The parts of `plane` that show from an eye at height eyeY, in `pieces`;
  // false (pieces untouched) when no cover hides any of it.
  bool Cut(const Area& plane, float eyeY, std::vector<Area>& pieces);

 private:
  std::vector<Area> covers_;
  std::vector<Area> scratch_;
};
