/*
 * Value type for 2D regions whose far edges and centre are worked out from position and size on
 * each call.
 */
#pragma once

#include "platform/math/Vec2.h"

// An axis-aligned rectangle: position of the lower-left corner and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  // Lower edges count as inside and upper ones don't: with x 0 and width 10, 0 is in and 10 is
  // out. Zero width or height contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};
