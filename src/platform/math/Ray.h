#pragma once

#include "platform/math/Vec3.h"

// A half-line: origin plus a unit direction.
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::forward();
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
