#pragma once

class btCollisionObject;
class btVector3;

// Casts and overlap tests against the primitive of one collider object (a box,
// a sphere or a capsule), worked out exactly rather than through Bullet's
// general convex tests, at a small part of their cost. Vectors are in world
// space; distances in metres.
class PrimitiveCast {
 public:
  // The first touch, nearer than maxDistance, of a sphere of `radius` (0: a
  // ray) that moves from `from` along the unit `direction`. On a touch: how far
  // the sphere's centre travelled, the outward normal of the surface touched
  // and the point touched on it. A sphere that starts touching the primitive
  // finds nothing, as does any other shape.
  static bool Cast(const btCollisionObject& object, const btVector3& from, const btVector3& direction, float radius,
                   float maxDistance, float& distance, btVector3& normal, btVector3& point);

  // Whether a sphere touches the primitive (touching counts).
  static bool SphereTouches(const btCollisionObject& object, const btVector3& centre, float radius);
};
