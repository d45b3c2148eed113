#pragma once

#include "platform/math/Vec3.h"

// A unit rotation quaternion. Euler angles are degrees (x, y, z) applied as z
// (roll) first, then x (pitch; positive tilts the forward axis down), then y
// (yaw; positive turns forward from +z toward +x).
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  // Rotations that differ only in sign are the same rotation and compare equal.
  bool operator==(const Quat& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
  bool operator!=(const Quat& o) const { return !(*this == o); }

  // The rotation's Euler angles, each in -0.005729578 .. 359.99426 degrees.
  Vec3 eulerAngles() const;
  Quat normalized() const;
  Quat inverse() const { return Quat{-x, -y, -z, w}; }

  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float angleDeg, Vec3 axis);
  // Turns +z onto forward with +y as close to up as possible; identity for a zero forward.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat FromToRotation(Vec3 from, Vec3 to);
  // Normalised linear interpolation along the shorter arc, t clamped to 0..1.
  static Quat Lerp(const Quat& a, const Quat& b, float t);
  // Spherical interpolation along the shorter arc, t clamped to 0..1.
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);
  // Angle in degrees between two rotations (0..180).
  static float Angle(const Quat& a, const Quat& b);
};
