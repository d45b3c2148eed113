#pragma once

#include "platform/math/Vec3.h"

class Collider;
class Node;

// What a ray or sphere cast found: the closest collider along the cast.
struct RaycastHit {
  Vec3 point;             // world-space contact point on the collider's surface
  Vec3 normal;            // unit surface normal at the point, facing the caster
  float distance = 0.0f;  // how far the cast travelled from its origin to the hit
  Collider* collider = nullptr;
  Node* node = nullptr;   // the collider's own node
};
