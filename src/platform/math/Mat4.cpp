/*
 * Builds pose, view and projection matrices and applies them to points and vectors. A new Mat4
 * starts as the identity, so most builders write only the entries that differ from it. View reuses
 * TRS and MultiplyVector.
 */
#include "platform/math/Mat4.h"

#include <cmath>

#include "platform/math/Mathf.h"

Mat4 Mat4::TRS(Vec3 p, Quat q, Vec3 s) {
  // Columns of the rotation are the rotated axes.
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r;
  // Scale multiplies whole columns, so it acts before the rotation. q must have unit length:
  // nothing here divides by it.
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // The transpose of the rotation, then the rotated negative translation.
  Mat4 rot = TRS(Vec3::zero(), rotation, Vec3::one());
  Mat4 v;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) v.at(r, c) = rot.at(c, r);
  // The translation has to be turned into the camera's axes. An unrotated camera at z = -10 gets
  // t.z = 10, so the world origin lies 10 in front of it.
  Vec3 t = v.MultiplyVector(-position);
  v.at(0, 3) = t.x;
  v.at(1, 3) = t.y;
  v.at(2, 3) = t.z;
  return v;
}

Mat4 Mat4::Perspective(float fov, float aspect, float n, float f) {
  const float t = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  Mat4 p;
  // Clears the identity's diagonal too: m[15] must be 0 for clip w to equal the view's z.
  for (float& v : p.m) v = 0;
  p.at(0, 0) = 1.0f / (t * aspect);
  p.at(1, 1) = 1.0f / t;
  p.at(2, 2) = (f + n) / (f - n);
  // With n = 1 and f = 3 the row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  p.at(2, 3) = -2.0f * f * n / (f - n);
  p.at(3, 2) = 1.0f;
  return p;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
  Mat4 p;
  p.at(0, 0) = 1.0f / (halfHeight * aspect);
  p.at(1, 1) = 1.0f / halfHeight;
  p.at(2, 2) = 2.0f / (f - n);
  // Here w stays 1, so depth is linear: n = 1 and f = 3 give z - 2, which is -1 at the near plane
  // and 1 at the far one.
  p.at(2, 3) = -(f + n) / (f - n);
  return p;
}

Mat4 Mat4::PixelSpace(float width, float height) {
  Mat4 p;
  p.at(0, 0) = 2.0f / width;
  p.at(1, 1) = 2.0f / height;
  // Shifts the scaled 0..2 range to -1..1: at width 800, x = 0, 400 and 800 land on -1, 0 and 1.
  p.at(0, 3) = -1.0f;
  p.at(1, 3) = -1.0f;
  p.at(2, 2) = 0.0f;
  return p;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // With w = 0 the point has no finite image, so the undivided coordinates are returned instead of
  // dividing by zero.
  if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}
