// The two sphere forms of Utils: nearest-object searches over what a sphere
// overlap query finds. Kept apart from Utils.cpp because only they reach the
// physics world.
#include <limits>
#include <span>
#include <vector>

#include "geometry/Utils.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

Entity* Utils::GetClosestObject(Vec3 origin, float radius, LayerBits filter) {
  float bestDistance = std::numeric_limits<float>::infinity();
  Entity* best = nullptr;
  // Measured to each collider's own node, not to its surface; strictly nearer
  // wins, so the first of equals in the query's order stays.
  for (Collider* c : Physics::OverlapSphere(origin, radius, filter)) {
    float d = Vec3::Distance(origin, c->node().position());
    if (bestDistance > d) {
      bestDistance = d;
      best = &c->entity();
    }
  }
  return best;
}

std::vector<Entity*> Utils::GetClosestObjects(Vec3 origin, float radius, LayerBits filter) {
  std::span<Collider* const> found = Physics::OverlapSphere(origin, radius, filter);
  std::vector<Entity*> entities;
  entities.reserve(found.size());
  for (Collider* c : found) entities.push_back(&c->entity());
  return entities;
}

void Utils::GetClosestObjects(Vec3 origin, float radius, LayerBits filter, std::vector<Entity*>& out) {
  out.clear();
  for (Collider* c : Physics::OverlapSphere(origin, radius, filter)) out.push_back(&c->entity());
}
