/*
 * Passes static queries on to the current engine's PhysicsWorld and answers with nothing found
 * when there is none. The queries get their world through World(), which also logs the warning, so
 * callers need no check of their own. Layer filtering, distance limits and syncing of moved
 * colliders happen in the world.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace {

// Whether this engine has said that it has no world (once per engine).
EngineLocal<bool> toldNoWorld;

PhysicsWorld* World() {
  PhysicsWorld* world = PhysicsWorld::current();
  if (world != nullptr) return world;
  Engine* engine = Engine::Current();
  // With no current engine there is nowhere to keep the flag, so the warning then repeats on every
  // query.
  if (engine == nullptr || !toldNoWorld.in(*engine)) {
    if (engine != nullptr) toldNoWorld.in(*engine) = true;
    Log::Warning("Physics query without a PhysicsWorld: add one to the engine; nothing is found");
  }
  return nullptr;
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits layers, RaycastHit& hit) {
  if (PhysicsWorld* world = World()) return world->Raycast(origin, direction, maxDistance, layers, hit);
  // The world also resets hit before it searches, so an old result never survives a failed query.
  hit = {};
  return false;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerBits layers, RaycastHit& hit) {
  return Raycast(ray.origin, ray.direction, maxDistance, layers, hit);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerBits layers,
                         RaycastHit& hit) {
  if (PhysicsWorld* world = World()) return world->SphereCast(origin, radius, direction, maxDistance, layers, hit);
  hit = {};
  return false;
}

std::span<Collider* const> Physics::OverlapSphere(Vec3 center, float radius, LayerBits layers) {
  if (PhysicsWorld* world = World()) return world->OverlapSphere(center, radius, layers);
  return {};
}

int Physics::OverlapSphere(Vec3 center, float radius, LayerBits layers, std::vector<Collider*>& out) {
  out.clear();
  std::span<Collider* const> found = OverlapSphere(center, radius, layers);
  out.insert(out.end(), found.begin(), found.end());
  return static_cast<int>(out.size());
}
