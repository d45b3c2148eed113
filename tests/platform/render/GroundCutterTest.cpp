// What the ground cutter leaves of a plane: exactly the part no cover hides.
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/render/GroundCutter.h"

namespace {

using Area = GroundCutter::Area;

// Ground area only, heights ignored. A value-initialized Area gives 0, which the cases use for
// "nothing hidden".
float Size(const Area& a) { return (a.x1 - a.x0) * (a.z1 - a.z0); }

// Both extents must be positive before they are multiplied: areas apart on both axes would
// otherwise give two negative numbers and a positive product. Areas that share just an edge count
// as 0.
float Overlap(const Area& a, const Area& b) {
  const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), d = std::min(a.z1, b.z1) - std::max(a.z0, b.z0);
  return w > 0 && d > 0 ? w * d : 0.0f;
}

Area Flat(float x0, float z0, float x1, float z1, float y) { return {x0, z0, x1, z1, y, y}; }

TEST(GroundCutter, APlaneKeepsExactlyWhatNoCoverHides) {
  struct Case {
    const char* name;
    Area cover;
    Area hole;  // what the cover hides of the plane below (empty when nothing)
  };
  const Area plane = Flat(-60, -20, 60, 20, -0.03f);
  // The verge at -0.01 lies 0.02 above the plane at -0.03, and a slanting view sees under its
  // edge. The hidden part therefore shrinks on every side by the gap times kFlattestSlope.
  const float margin = 0.02f * GroundCutter::kFlattestSlope;
  // A box that reaches down to the plane leaves no gap to look through and hides its full
  // footprint, clipped to the plane: x from 50 to 80 becomes 50 to 60. A cover must also be higher
  // than the plane and stay clear of the eye, which is at height 10 here.
  const Case cases[] = {
      {"a road box the plane runs into", {-5, -20, 5, 20, -0.1f, 0.0f}, {-5, -20, 5, 20, 0, 0}},
      {"a box shorter than the plane", {-5, -10, 5, 10, -0.1f, 0.0f}, {-5, -10, 5, 10, 0, 0}},
      {"a verge plane a gap above: hidden away from its edges",
       Flat(-18, -20, 18, 20, -0.01f),
       {-18 + margin, -20 + margin, 18 - margin, 20 - margin, 0, 0}},
      {"a box reaching past the plane's end", {50, -30, 80, 30, -0.1f, 0.0f}, {50, -20, 60, 20, 0, 0}},
      {"a box that stands on the plane", {-5, -5, 5, 5, -0.03f, 1.0f}, {-5, -5, 5, 5, 0, 0}},
      {"a plane below", Flat(-18, -20, 18, 20, -0.05f), {}},
      {"a plane at the same height", Flat(-18, -20, 18, 20, -0.03f), {}},
      {"a box above the eye", {-5, -20, 5, 20, 9.0f, 20.0f}, {}},
      {"a box whose top is too near the eye (the near plane could cut it)", {-5, -20, 5, 20, -0.1f, 9.5f}, {}},
      {"a plane so little above that its edges leave nothing hidden", Flat(-1, -1, 1, 1, 0.0f), {}},
  };
  GroundCutter cutter;
  std::vector<Area> pieces;
  for (const Case& c : cases) {
    cutter.Clear();
    cutter.AddCover(c.cover);
    pieces.clear();
    const bool cut = cutter.Cut(plane, 10.0f, pieces);
    const bool hides = Size(c.hole) > 0;
    // A false result means the plane is to be drawn whole, so there are no pieces to check.
    ASSERT_EQ(cut, hides) << c.name;
    if (!cut) continue;
    float kept = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      kept += Size(pieces[i]);
      EXPECT_NEAR(Overlap(pieces[i], c.hole), 0.0f, 1e-3f) << c.name << ": piece " << i << " is under the cover";
      // A piece that overlaps the plane by its entire own size lies completely within it.
      EXPECT_NEAR(Overlap(pieces[i], plane), Size(pieces[i]), 1e-3f) << c.name << ": piece " << i << " leaves the plane";
      EXPECT_EQ(pieces[i].top, plane.top) << c.name;
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_NEAR(Overlap(pieces[i], pieces[j]), 0.0f, 1e-3f) << c.name << ": pieces " << i << " and " << j;
    }
    // Nothing is lost but the hole: the pieces and the hole make the plane again.
    EXPECT_NEAR(kept + Size(c.hole), Size(plane), 0.05f) << c.name;
  }
}

TEST(GroundCutter, SeveralCoversCutOnePlaneAndTooManyPiecesLeaveItWhole) {
  GroundCutter cutter;
  const Area plane = Flat(0, 0, 100, 100, 0);
  // Two road boxes across it: three strips are left.
  cutter.AddCover({20, 0, 30, 100, -0.1f, 0.1f});
  cutter.AddCover({60, 0, 70, 100, -0.1f, 0.1f});
  std::vector<Area> pieces;
  ASSERT_TRUE(cutter.Cut(plane, 10, pieces));
  float kept = 0;
  for (const Area& p : pieces) kept += Size(p);
  // The strips run over x from 0 to 20, 30 to 60 and 70 to 100, so they are 20 + 30 + 30 = 80 wide
  // and 100 deep.
  EXPECT_NEAR(kept, 100 * 80, 0.05f);
  EXPECT_EQ(pieces.size(), 3u);

  // Small boxes scattered over it, each making holes in the middle of a piece: it is drawn whole.
  cutter.Clear();
  // The boxes are 2 wide and start at x = 5, 14, 23 and so on up to 86, so they never touch and
  // each one splits the plane further.
  for (int i = 0; i < 10; ++i) {
    const float x = 5.0f + 9.0f * static_cast<float>(i);
    cutter.AddCover({x, 40, x + 2, 42, -0.1f, 0.1f});
  }
  pieces.clear();
  // Giving up must leave no half-finished pieces behind, although every box does hide something.
  EXPECT_FALSE(cutter.Cut(plane, 10, pieces));
  EXPECT_TRUE(pieces.empty());
}

TEST(GroundCutter, OnlyLevelUnmirroredBoxesAndPlanesOfSomeSizeHaveAnArea) {
  struct Case {
    const char* name;
    Mat4 model;
    bool box;
    bool hasArea;
  };
  // An Area is a rectangle along the x and z axes with level heights, so a turned box or a tilted
  // plane cannot be expressed as one. The mirrored plane differs from the level one in the sign of
  // its x scale.
  const Case cases[] = {
      {"a level road box", Mat4::TRS({1, -0.05f, 20}, Quat::identity(), {10, 0.1f, 40}), true, true},
      {"a level plane", Mat4::TRS({0, -0.01f, 0}, Quat::identity(), {36, 1, 40}), false, true},
      {"a box turned about the vertical", Mat4::TRS({0, 0, 0}, Quat::Euler(0, 30, 0), {10, 0.1f, 40}), true, false},
      {"a tilted plane", Mat4::TRS({0, 0, 0}, Quat::Euler(5, 0, 0), {36, 1, 40}), false, false},
      {"a mirrored plane", Mat4::TRS({0, 0, 0}, Quat::identity(), {-36, 1, 40}), false, false},
      {"a small box", Mat4::TRS({0, 0, 0}, Quat::identity(), {0.5f, 0.5f, 0.5f}), true, false},
  };
  for (const Case& c : cases) {
    Area a;
    ASSERT_EQ(GroundCutter::AreaOf(c.model.m, c.box, a), c.hasArea) << c.name;
    if (!c.hasArea) continue;
    // The matrix is stored by columns: without rotation m[0] is the x scale, here the width, and
    // m[14] is the z position of the centre.
    EXPECT_NEAR(a.x1 - a.x0, c.model.m[0], 1e-4f) << c.name;
    EXPECT_NEAR(0.5f * (a.z0 + a.z1), c.model.m[14], 1e-4f) << c.name;
  }
  Area road;
  ASSERT_TRUE(GroundCutter::AreaOf(cases[0].model.m, true, road));
  // The road is centred at y = -0.05 and 0.1 high, so it spans -0.1 to 0.
  EXPECT_NEAR(road.top, 0.0f, 1e-5f);
  EXPECT_NEAR(road.bottom, -0.1f, 1e-5f);
}

}  // namespace
