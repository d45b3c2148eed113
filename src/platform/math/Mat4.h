#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

// A 4x4 float matrix, column-major (m[column * 4 + row]) as OpenGL takes it.
// Points are columns: the product A * B applies B first.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  // Scale, then rotate, then translate: the world matrix of a node.
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
  // The inverse of an unscaled TRS: world to the view of a camera at that pose.
  static Mat4 View(Vec3 position, Quat rotation);
  // Projections for a camera looking along its +z (x right, y up): the view's
  // z from nearPlane to farPlane maps to depth -1..1, and clip w is the view's z.
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
  // Pixels (origin bottom-left) onto a width x height target; z passes through.
  static Mat4 PixelSpace(float width, float height);

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;   // with the perspective divide
  Vec3 MultiplyVector(Vec3 v) const;  // the linear part only
};
