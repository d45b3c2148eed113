/*
 * Colour arithmetic works on all four channels alike, alpha included, and nothing is clamped, so
 * sums and products can leave 0..1.
 */
#pragma once

// A colour as four floats in 0..1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Rgba white() { return {1, 1, 1, 1}; }
  static constexpr Rgba black() { return {0, 0, 0, 1}; }
  static constexpr Rgba clear() { return {0, 0, 0, 0}; }
  static constexpr Rgba red() { return {1, 0, 0, 1}; }
  static constexpr Rgba green() { return {0, 1, 0, 1}; }
  static constexpr Rgba blue() { return {0, 0, 1, 1}; }
  // The same value as FromBytes(255, 235, 4).
  static constexpr Rgba yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Rgba gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // From 0..255 channels, for colours written as bytes in content files.
  static constexpr Rgba FromBytes(int r, int g, int b, int a = 255) {
    // Dividing by 255.0f keeps the division in float; 51 gives 0.2. Inputs outside 0..255 are not
    // clamped.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  constexpr Rgba operator*(Rgba o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled too; follow with WithAlpha to keep the old one.
  constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Rgba operator-(Rgba o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Exact comparison per channel, with no tolerance, unlike the vector types.
  constexpr bool operator==(const Rgba&) const = default;
  constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Linear interpolation with t clamped to 0..1.
  static Rgba Lerp(Rgba x, Rgba y, float t) {
    // Without the clamp, t outside 0..1 would extrapolate past x or y.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return x + (y - x) * t;
  }
};
