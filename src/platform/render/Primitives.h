#pragma once

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/render/MeshRenderer.h"

// The geometry of the procedural primitives (see MeshRenderer for their sizes):
// triangle lists, three positions a triangle, each wound so that the cross
// product (b - a) x (c - a) points out of the solid. Low-poly on purpose: the
// game's look is faceted, and the shader derives a flat normal per face.
class Primitives {
 public:
  // Full detail, or the coarse form of a round primitive (fewer segments around
  // and, for spheres and capsules, fewer rings), for one that spans a few pixels.
  enum class Detail { full, coarse };
  static void Build(MeshRenderer::Primitive kind, std::vector<Vec3>& triangles, Detail detail = Detail::full);
  // Whether the kind has a coarse form: the round ones.
  static bool IsRound(MeshRenderer::Primitive kind);
  // Segments around the round primitives, in full and coarse.
  static constexpr int kSides = 10;
  static constexpr int kCoarseSides = 6;
};
