#include "platform/physics/Collider.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Each engine's last serial. Serials start at 1 and only grow, so creation
// order is enter order.
EngineLocal<uint32_t> lastSerial;

float Extent(float value, const char* what) {
  if (value >= 0.0f) return value;
  if (std::isnan(value)) {
    Log::Warning(std::string("Collider: ") + what + " is not a number; using 0");
    return 0.0f;
  }
  Log::Warning(std::string("Collider: negative ") + what + "; using its absolute value");
  return -value;
}

Vec3 Extent(Vec3 v, const char* what) { return {Extent(v.x, what), Extent(v.y, what), Extent(v.z, what)}; }

}  // namespace

// Made for the current engine (the one whose hook or build makes it); a
// collider made with no engine at all is in no world and keeps serial 0.
Collider::Collider() : serial_(engine_local::HasEngine() ? ++lastSerial.value() : 0) {}

Collider::Collider(Box box, bool isTrigger) : Collider() {
  center_ = box.center;
  size_ = Extent(box.size, "box size");
  isTrigger_ = isTrigger;
}

Collider::Collider(Sphere sphere, bool isTrigger) : Collider() {
  shape_ = Shape::Sphere;
  center_ = sphere.center;
  radius_ = Extent(sphere.radius, "sphere radius");
  isTrigger_ = isTrigger;
}

Collider::Collider(Capsule capsule, bool isTrigger) : Collider() {
  shape_ = Shape::Capsule;
  center_ = capsule.center;
  radius_ = Extent(capsule.radius, "capsule radius");
  height_ = Extent(capsule.height, "capsule height");
  axis_ = capsule.axis;
  isTrigger_ = isTrigger;
}

// One that never woke hears no OnDestroy: its record (made when its tree was
// built) goes back to the world here.
Collider::~Collider() {
  if (proxy_ == nullptr) return;
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->ReleaseCollider(*this);
}

Collider& Collider::SetBox(Vec3 center, Vec3 size) {
  shape_ = Shape::Box;
  center_ = center;
  size_ = Extent(size, "box size");
  Rebuild();
  return *this;
}

Collider& Collider::SetSphere(Vec3 center, float radius) {
  shape_ = Shape::Sphere;
  center_ = center;
  radius_ = Extent(radius, "sphere radius");
  Rebuild();
  return *this;
}

Collider& Collider::SetCapsule(Vec3 center, float radius, float height, Axis axis) {
  shape_ = Shape::Capsule;
  center_ = center;
  radius_ = Extent(radius, "capsule radius");
  height_ = Extent(height, "capsule height");
  axis_ = axis;
  Rebuild();
  return *this;
}

Collider& Collider::SetTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return *this;
  isTrigger_ = isTrigger;
  Rebuild();
  return *this;
}

void Collider::Rebuild() {
  // Only a collider in the world has Bullet objects to rebuild; the others pick
  // the new shape up when they are next enabled.
  if (!isActiveAndEnabled()) return;
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) {
    world->RemoveCollider(*this);
    world->AddCollider(*this);
  }
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->ReleaseCollider(*this);
}
