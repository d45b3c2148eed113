#include "platform/render/Primitives.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace {

using Kind = MeshRenderer::Primitive;

// Appends a triangle wound so that its normal points along `outward`.
void Tri(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// For a solid that is convex around the origin: outward is away from the centre.
void ConvexTri(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c) { Tri(out, a, b, c, (a + b + c) / 3.0f); }

void Quad(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  ConvexTri(out, a, b, c);
  ConvexTri(out, a, c, d);
}

Vec3 Ring(int i, int sides, float radius, float y) {
  float t = static_cast<float>(i) / static_cast<float>(sides) * 2.0f * Mathf::PI;
  return {std::cos(t) * radius, y, std::sin(t) * radius};
}

void Box(std::vector<Vec3>& out) {
  const float h = 0.5f;
  Vec3 p[8];
  for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
  Quad(out, p[0], p[1], p[3], p[2]);  // z-
  Quad(out, p[4], p[5], p[7], p[6]);  // z+
  Quad(out, p[0], p[1], p[5], p[4]);  // y-
  Quad(out, p[2], p[3], p[7], p[6]);  // y+
  Quad(out, p[0], p[2], p[6], p[4]);  // x-
  Quad(out, p[1], p[3], p[7], p[5]);  // x+
}

void Cylinder(std::vector<Vec3>& out, int sides) {
  for (int i = 0; i < sides; ++i) {
    Vec3 b0 = Ring(i, sides, 0.5f, -0.5f), b1 = Ring(i + 1, sides, 0.5f, -0.5f);
    Vec3 t0 = Ring(i, sides, 0.5f, 0.5f), t1 = Ring(i + 1, sides, 0.5f, 0.5f);
    Quad(out, b0, b1, t1, t0);
    ConvexTri(out, {0, 0.5f, 0}, t0, t1);
    ConvexTri(out, {0, -0.5f, 0}, b0, b1);
  }
}

void Cone(std::vector<Vec3>& out, int sides) {
  for (int i = 0; i < sides; ++i) {
    Vec3 b0 = Ring(i, sides, 0.5f, -0.5f), b1 = Ring(i + 1, sides, 0.5f, -0.5f);
    ConvexTri(out, {0, 0.5f, 0}, b0, b1);
    ConvexTri(out, {0, -0.5f, 0}, b0, b1);
  }
}

// A sphere or capsule: rings of latitude; for a capsule the upper half is lifted
// and the lower half lowered by `stretch`, with a straight band between them.
// `stacks` is even, so that the equator is a ring.
void Rounded(std::vector<Vec3>& out, float radius, float stretch, int sides, int stacks) {
  auto point = [&](int stack, int side, float shift) {
    float phi = (static_cast<float>(stack) / static_cast<float>(stacks) - 0.5f) * Mathf::PI;
    Vec3 r = Ring(side, sides, std::cos(phi) * radius, std::sin(phi) * radius + shift);
    return r;
  };
  for (int s = 0; s < stacks; ++s) {
    const float shift = s < stacks / 2 ? -stretch : stretch;
    for (int i = 0; i < sides; ++i) {
      Vec3 a = point(s, i, shift), b = point(s, i + 1, shift);
      Vec3 c = point(s + 1, i + 1, shift), d = point(s + 1, i, shift);
      if (s == 0)
        ConvexTri(out, a, c, d);  // a and b meet at the pole
      else if (s == stacks - 1)
        ConvexTri(out, a, b, c);  // c and d meet at the pole
      else
        Quad(out, a, b, c, d);
    }
  }
  if (stretch > 0.0f)
    for (int i = 0; i < sides; ++i)
      Quad(out, Ring(i, sides, radius, -stretch), Ring(i + 1, sides, radius, -stretch),
           Ring(i + 1, sides, radius, stretch), Ring(i, sides, radius, stretch));
}

void Plane(std::vector<Vec3>& out) {
  const Vec3 up = Vec3::up();
  Tri(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, up);
  Tri(out, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, up);
}

void Wedge(std::vector<Vec3>& out) {
  const float h = 0.5f;
  Vec3 bl{-h, -h, -h}, br{h, -h, -h}, tl{-h, h, -h}, tr{h, h, -h};  // the tall back
  Vec3 fl{-h, -h, h}, fr{h, -h, h};                                  // the front edge on the floor
  Quad(out, bl, br, tr, tl);                         // back
  Quad(out, bl, br, fr, fl);                         // floor
  Tri(out, tl, tr, fr, Vec3(0, 1, 1));               // slope
  Tri(out, tl, fr, fl, Vec3(0, 1, 1));
  Tri(out, bl, tl, fl, Vec3::left());                // sides
  Tri(out, br, tr, fr, Vec3::right());
}

}  // namespace

bool Primitives::IsRound(Kind kind) {
  return kind == Kind::Cylinder || kind == Kind::Cone || kind == Kind::Sphere || kind == Kind::Capsule;
}

void Primitives::Build(Kind kind, std::vector<Vec3>& triangles, Detail detail) {
  triangles.clear();
  const bool coarse = detail == Detail::coarse;
  const int sides = coarse ? kCoarseSides : kSides, stacks = coarse ? 4 : 8;
  switch (kind) {
    case Kind::Box: Box(triangles); break;
    case Kind::Cylinder: Cylinder(triangles, sides); break;
    case Kind::Cone: Cone(triangles, sides); break;
    case Kind::Sphere: Rounded(triangles, 0.5f, 0.0f, sides, stacks); break;
    case Kind::Capsule: Rounded(triangles, 0.25f, 0.25f, sides, stacks); break;
    case Kind::Plane: Plane(triangles); break;
    case Kind::Wedge: Wedge(triangles); break;
  }
}
