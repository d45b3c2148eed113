/*
 * Small value type for 2D arithmetic, with lengths built on sqrMagnitude, which avoids the square
 * root when only a comparison is needed. Equality is approximate, while the arithmetic operators
 * are plain float operations without checks.
 */
#pragma once

#include <cmath>

// A float 2D vector (screen points, interface sizes, pointer deltas).
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vec2 one() { return {1.0f, 1.0f}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // No check for zero: dividing by it gives infinities or NaN, so callers test the length first,
  // as normalized does.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec2 normalized() const {
    float m = magnitude();
    // {3, 4} has length 5 and gives {0.6, 0.8}; at 1e-5 or less the result is zero, not a unit
    // vector.
    return m > 1e-5f ? *this / m : zero();
  }

  // Equal when the squared distance is below 9.9999994e-11, like the 3D vector.
  bool operator==(Vec2 o) const { return (*this - o).sqrMagnitude() < 9.9999994e-11f; }
  // Defined through == so both share the same tolerance.
  bool operator!=(Vec2 o) const { return !(*this == o); }

  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t);
  // t outside 0..1 extrapolates: from 0 to 10, t 1.5 gives 15.
  static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
};

inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
