// The renderer's arithmetic, without GL: matrices against the camera and node
// maths they stand for, and the primitives' geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/math/Mat4.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderView.h"

namespace {

// The parent's scale is the same on all axes. An uneven scale above a rotated child would shear
// it, and a position, rotation and scale could no longer describe the result.
TEST(Mat4, TrsAndViewAgreeWithTheNodeTheyComeFrom) {
  Engine engine;
  Entity& parent = engine.CreateEntity("parent");
  parent.node().SetPosition({1, 2, 3});
  parent.node().SetRotation(Quat::Euler(20, 35, -10));
  parent.node().SetLocalScale({2, 2, 2});
  Entity& child = engine.CreateEntity("child", &parent.node());
  child.node().SetLocalPosition({0.5f, -1, 4});
  child.node().SetLocalRotation(Quat::Euler(0, 90, 30));
  const Node& n = child.node();
  const Mat4 world = Mat4::TRS(n.position(), n.rotation(), n.lossyScale());
  const Mat4 view = Mat4::View(n.position(), n.rotation());
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0.3f, -2, 5)}) {
    const Vec3 expected = n.TransformPoint(p);
    EXPECT_LT(Vec3::Distance(world.MultiplyPoint(p), expected), 1e-4f);
    // The view matrix is built without the scale, so the node's factor of 2 remains: the local
    // point (1, 0, 0) comes back as (2, 0, 0).
    EXPECT_LT(Vec3::Distance(view.MultiplyPoint(expected), p * 2.0f), 1e-3f) << "the view undoes the pose";
  }
  const Mat4 identity = world * Mat4::Identity();
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(identity.m[i], world.m[i]);
}

TEST(Mat4, TheProjectionPutsPointsWhereTheCameraSaysTheyAreOnScreen) {
  Engine engine;
  Entity& eye = engine.CreateEntity("eye");
  eye.node().SetPosition({0, 10, -12});
  eye.node().SetRotation(Quat::Euler(35, 10, 0));
  Camera& camera = eye.Add<Camera>();
  for (bool ortho : {false, true}) {
    camera.orthographic = ortho;
    // The x comparison below holds only while the camera works out its viewport with the same
    // aspect as this 720 by 1280 view.
    const RenderView view = RenderView::Of(camera, 720, 1280);
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(3, 1, 8), Vec3(-2, 0.5f, 20)}) {
      const Vec3 ndc = view.viewProjection.MultiplyPoint(p);
      const Vec3 viewport = camera.WorldToViewportPoint(p);
      // Normalized coordinates run from -1 to 1 and viewport coordinates from 0 to 1, so 0.5 in
      // the first is 0.75 in the second.
      EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f) << (ortho ? "ortho" : "perspective");
      EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f) << (ortho ? "ortho" : "perspective");
      EXPECT_GT(ndc.z, -1.0f);
      EXPECT_LT(ndc.z, 1.0f);
    }
  }
  // The near and far planes bound the depth range.
  const Mat4 p = Mat4::Perspective(60, 1, 0.5f, 100);
  // Depth follows the GL convention, -1 at the near plane and 1 at the far one, with positive z
  // pointing forward in view space.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(Primitives, EveryPrimitiveFillsTheUnitCubeAndFacesOutward) {
  using P = MeshRenderer::Primitive;
  struct Case {
    P kind;
    const char* name;
    Vec3 minimum, maximum;
  };
  const Case cases[] = {
      {P::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {P::Cylinder, "cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {P::Cone, "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {P::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {P::Capsule, "capsule", {-0.25f, -0.5f, -0.25f}, {0.25f, 0.5f, 0.25f}},
      {P::Plane, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {P::Wedge, "wedge", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
  };
  std::vector<Vec3> t;
  const Primitives::Detail details[] = {Primitives::Detail::full, Primitives::Detail::coarse};
  // One index walks all pairs of shape and detail. With seven shapes, k = 9 is shape 2, the cone,
  // at detail 1, coarse.
  for (size_t k = 0; k < std::size(cases) * std::size(details); ++k) {
    const Case& c = cases[k % std::size(cases)];
    const Primitives::Detail detail = details[k / std::size(cases)];
    // Only round shapes are judged by the coarse side count; a flat-sided one must meet the
    // tighter bounds at either detail.
    const bool coarse = detail == Primitives::Detail::coarse && Primitives::IsRound(c.kind);
    const std::string name = std::string(c.name) + (coarse ? " (coarse)" : "");
    // The vector is reused, so Build has to replace its contents: vertices left from the sphere
    // would break the narrower bounds of the capsule that follows.
    Primitives::Build(c.kind, t, detail);
    // These two must stop the test, since the code below reads t[0] and then whole triples.
    ASSERT_FALSE(t.empty()) << name;
    ASSERT_EQ(t.size() % 3, 0u) << name;
    Vec3 lo = t[0], hi = t[0];
    for (Vec3 v : t) {
      lo = Vec3::Min(lo, v);
      hi = Vec3::Max(hi, v);
    }
    // Round solids are polygons inside their circle: their flats fall short of it a little.
    const int sides = coarse ? Primitives::kCoarseSides : Primitives::kSides;
    // The middle of a polygon's side lies at r * cos(pi / n) from the axis. With r = 0.5 and 8
    // sides, for example, that falls short by about 0.038.
    const float slack = 0.5f * (1.0f - std::cos(3.14159265f / static_cast<float>(sides))) + 1e-4f;
    // The distance combines the shortfall of up to three axes, at most 1.73 times the slack, so
    // twice the slack covers it.
    EXPECT_LT(Vec3::Distance(lo, c.minimum), 2.0f * slack) << name;
    EXPECT_LT(Vec3::Distance(hi, c.maximum), 2.0f * slack) << name;
    // Outward: the solids are convex, so every face's normal points away from
    // a point inside (the wedge's slope passes through the origin, so a point
    // lower and further back); the plane faces up.
    const Vec3 inside = c.kind == P::Wedge ? Vec3(0, -0.25f, -0.25f) : Vec3::zero();
    int inward = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vec3 n = Vec3::Cross(t[i + 1] - t[i], t[i + 2] - t[i]);
      // A triangle with no area, its corners coinciding or in line, has no normal to judge.
      if (n.sqrMagnitude() < 1e-12f) continue;
      const Vec3 centre = (t[i] + t[i + 1] + t[i + 2]) / 3.0f;
      const bool out = c.kind == P::Plane ? n.y > 0.0f : Vec3::Dot(n, centre - inside) > 0.0f;
      inward += out ? 0 : 1;
    }
    EXPECT_EQ(inward, 0) << name;
  }
  Primitives::Build(P::Box, t);
  float volume = 0.0f;
  // Sums the signed volumes of the tetrahedra between the origin and each triangle. A face of area
  // 1 at distance 0.5 gives 1/6, so six make 1; a doubled face would add 1/6 and an inward one
  // would subtract it.
  for (size_t i = 0; i < t.size(); i += 3) volume += Vec3::Dot(t[i], Vec3::Cross(t[i + 1], t[i + 2])) / 6.0f;
  EXPECT_NEAR(volume, 1.0f, 1e-5f) << "the box encloses the unit cube, every face counted once and outward";
}

TEST(GlyphAtlas, Utf8DecodesCharactersAndReplacesBrokenBytes) {
  struct Case {
    std::string_view text;
    std::vector<uint32_t> codepoints;
  };
  // C3 A9 carries the bits 3 and 0x29, and 3 * 64 + 0x29 is 0xE9. A lone C3 is cut short and FF
  // can never start a character; each gives one U+FFFD, and the "a" after FF survives. That
  // literal is split because "a" would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x9A\x99!", {0x2699, '!'}},
      {"\xF0\x9F\x9A\x97", {0x1F697}},
      {"\xC3", {0xFFFD}},
      {"\xFF" "a", {0xFFFD, 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // NextCodepoint moves i forward itself; the loop ends only because broken bytes are consumed
    // too.
    for (size_t i = 0; i < c.text.size();) got.push_back(GlyphAtlas::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.codepoints);
  }
}

// StepFor returns an index into kSizeSteps. An exact size keeps its step, and sizes beyond either
// end get the smallest or the largest one.
TEST(GlyphAtlas, SizeStepsRoundUpToTheNextRasterSize) {
  EXPECT_EQ(GlyphAtlas::kSizeSteps[static_cast<size_t>(GlyphAtlas::StepFor(1))], 10);
  EXPECT_EQ(GlyphAtlas::kSizeSteps[static_cast<size_t>(GlyphAtlas::StepFor(24))], 24);
  EXPECT_EQ(GlyphAtlas::kSizeSteps[static_cast<size_t>(GlyphAtlas::StepFor(24.5f))], 28);
  EXPECT_EQ(GlyphAtlas::kSizeSteps[static_cast<size_t>(GlyphAtlas::StepFor(900))], 160);
}

}  // namespace
