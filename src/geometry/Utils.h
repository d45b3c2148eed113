#pragma once

#include <utility>
#include <vector>

#include "platform/core/LayerBits.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class Entity;

// Small vector, rotation, selection and statistics helpers shared across the
// game. Stateless; only the sphere forms query the physics world.
class Utils {
 public:
  // Faces from position toward target (away from it when reverse), optionally
  // turning only about the vertical axis; identity when there is no direction.
  static Quat LookAt(Vec3 position, Vec3 target, bool reverse, bool zeroY);
  // The normalised direction from position1 to position2 (reversed on request);
  // with zeroY its height is dropped after normalising, so it may be shorter than 1.
  static Vec3 Direction(Vec3 position1, Vec3 position2, bool reverse, bool zeroY);

  // The entity nearest to origin, the first met among equals; none for an empty list.
  static Entity* GetClosestObject(Vec3 origin, const std::vector<Entity*>& objects);
  // The same over the colliders a sphere overlap finds, measured to each
  // collider's own node; the entity carrying the winner, or none.
  static Entity* GetClosestObject(Vec3 origin, float radius, LayerBits filter);
  // The entity of every collider in the sphere, in the query's order: nothing is
  // sorted or removed, so an entity with two colliders inside appears twice.
  static std::vector<Entity*> GetClosestObjects(Vec3 origin, float radius, LayerBits filter);
  // The same into `out` (cleared first), for callers that search every frame and
  // keep their list: no allocation once it has grown to the largest count.
  static void GetClosestObjects(Vec3 origin, float radius, LayerBits filter, std::vector<Entity*>& out);

  static Vec3 ChangeVector(Vec3 defaultVector, Vec3 changeVector, bool x, bool y, bool z);
  // Unsigned angle between two directions in degrees; 0 for a zero vector.
  static float Angle(Vec3 direction1, Vec3 direction2);
  // (value - start) / (end - start) clamped to 0..1; start must differ from end.
  static float ReturnIn01Range(float start, float end, float value);

  // (value, index). The array must not be empty. The index is the last position
  // holding exactly the value (for the mean: 0 when no element equals it).
  static std::pair<float, int> GetHighestFloat(const std::vector<float>& values);
  static std::pair<float, int> GetLowestFloat(const std::vector<float>& values);
  static std::pair<float, int> GetAvarage(const std::vector<float>& values);
  // The mean point; the list must not be empty.
  static Vec3 MidPoint(const std::vector<Vec3>& vectors);
};
