#pragma once

#include <span>
#include <vector>

#include "platform/core/EngineLocal.h"
#include "platform/core/LayerBits.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"

class Collider;
struct RaycastHit;

// Queries against the current PhysicsWorld. Each one first brings the colliders
// that moved since the last query or step up to date, so it sees the scene as it
// is now. Only colliders whose entity's layer is in `layers` count; triggers
// count when queriesHitTriggers is set. Without a PhysicsWorld every query logs
// one line (once per engine) and finds nothing.
class Physics {
 public:
  // Whether trigger colliders are found by the queries below (not per call);
  // each engine's setting, on until changed.
  static inline EngineLocal<bool> queriesHitTriggers{true};
  // Longer casts (including infinite ones) are cut to this length.
  static constexpr float kMaxCastDistance = 10000.0f;

  // The closest collider along the ray within maxDistance. A ray that starts
  // inside a collider does not hit that collider. A zero direction or a
  // distance that is not positive finds nothing.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits layers, RaycastHit& hit);
  static bool Raycast(const Ray& ray, float maxDistance, LayerBits layers, RaycastHit& hit);

  // The first collider a sphere of `radius` touches when swept from origin along
  // direction for maxDistance; hit.distance is how far its centre travelled.
  // Colliders the sphere already overlaps at its start are not reported. A
  // radius that is not positive makes it a ray cast.
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerBits layers,
                         RaycastHit& hit);

  // Every collider that overlaps the sphere (touching counts), each once, in the
  // order the world's broadphase returns them. The span is the world's reused
  // buffer: valid until the next OverlapSphere call.
  static std::span<Collider* const> OverlapSphere(Vec3 center, float radius, LayerBits layers);
  // The same, copied into a caller's buffer (cleared first); returns the count.
  static int OverlapSphere(Vec3 center, float radius, LayerBits layers, std::vector<Collider*>& out);
};
