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
  static void Build(MeshRenderer::Primitive kind, std::vector<Vec3>& triangles);
  // Segments around the round primitives.
  static constexpr int kSides = 10;
};
