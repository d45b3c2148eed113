/*
 * Keeps a body's settings and velocities in its own fields and forwards changes to the engine's
 * PhysicsWorld once the world has given it a record (proxy_). Pose calls go straight to the node;
 * the world notices the node's new pose version at its next step. Enabling applies the stored
 * velocities, disabling reads them back, and destroying returns the record.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"

// The comparison is also false for NaN, so a NaN mass becomes 1 as well.
PhysicsBody::PhysicsBody(float mass, bool isKinematic) : mass_(mass > 0.0f ? mass : 1.0f), isKinematic_(isKinematic) {
  if (!(mass > 0.0f)) Log::Warning("PhysicsBody: mass must be positive; using 1");
}

// One that never woke hears no OnDestroy: its record (made when its tree was
// built) goes back to the world here.
PhysicsBody::~PhysicsBody() {
  // OnDestroy ends in ReleaseBody, which clears proxy_, so a record is not given back twice.
  if (proxy_ == nullptr) return;
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->ReleaseBody(*this);
}

Vec3 PhysicsBody::position() const { return node().position(); }
void PhysicsBody::SetPosition(Vec3 position) { node().SetPosition(position); }
Quat PhysicsBody::rotation() const { return node().rotation(); }
void PhysicsBody::SetRotation(Quat rotation) { node().SetRotation(rotation); }

Vec3 PhysicsBody::velocity() const {
  const PhysicsWorld* world = PhysicsWorld::Of(entity().engine());
  // A record alone does not mean the body is live: for one that is out, BodyVelocity returns
  // velocity_ itself.
  return world != nullptr && proxy_ != nullptr ? world->BodyVelocity(*this) : velocity_;
}

Vec3 PhysicsBody::angularVelocity() const {
  const PhysicsWorld* world = PhysicsWorld::Of(entity().engine());
  return world != nullptr && proxy_ != nullptr ? world->BodyAngularVelocity(*this) : angularVelocity_;
}

void PhysicsBody::SetVelocity(Vec3 velocity) {
  PhysicsWorld* world = PhysicsWorld::Of(entity().engine());
  velocity_ = velocity;
  // The world sets both velocities together, so the current angular one is passed along to keep it
  // unchanged.
  if (world != nullptr && proxy_ != nullptr) world->SetBodyVelocity(*this, velocity, world->BodyAngularVelocity(*this));
}

void PhysicsBody::SetAngularVelocity(Vec3 angularVelocity) {
  PhysicsWorld* world = PhysicsWorld::Of(entity().engine());
  angularVelocity_ = angularVelocity;
  if (world != nullptr && proxy_ != nullptr) world->SetBodyVelocity(*this, world->BodyVelocity(*this), angularVelocity);
}

void PhysicsBody::SetKinematic(bool isKinematic) {
  if (isKinematic_ == isKinematic) return;
  isKinematic_ = isKinematic;
  // The world reads the flag back through isKinematic(), so it must be set first. A simulated body
  // is taken out and inserted again, because its broadphase group differs.
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine()); world != nullptr && proxy_ != nullptr) world->BodySettingsChanged(*this);
}

void PhysicsBody::SetMass(float mass) {
  if (!(mass > 0.0f)) {
    Log::Warning("PhysicsBody on " + entity().name() + ": mass must be positive; keeping the previous mass");
    return;
  }
  mass_ = mass;
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine()); world != nullptr && proxy_ != nullptr) world->BodySettingsChanged(*this);
}

void PhysicsBody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine()); world != nullptr && proxy_ != nullptr) world->BodySettingsChanged(*this);
}

void PhysicsBody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine()); world != nullptr && proxy_ != nullptr)
    world->PushBody(*this, force, mode == ForceMode::Impulse);
}

void PhysicsBody::AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                    float upwardsModifier, ForceMode mode) {
  Vec3 offset = position() - explosionPosition;
  float distance = offset.magnitude();
  float falloff = 1.0f;
  if (explosionRadius > 0.0f) {
    // The distance ignores upwardsModifier, which only tilts the push. With force 100 and radius
    // 10, a body 4 away gets falloff 0.6 and a push of 60.
    if (distance > explosionRadius) return;
    falloff = 1.0f - distance / explosionRadius;
  }
  Vec3 push = offset + Vec3(0.0f, upwardsModifier, 0.0f);
  float length = push.magnitude();
  // The length is also zero when upwardsModifier exactly cancels the offset, as for a body 1 below
  // the blast with modifier 1.
  Vec3 direction = length > 0.0f ? push / length : Vec3::up();
  AddForce(direction * (explosionForce * falloff), mode);
}

void PhysicsBody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->AddBody(*this);
}

void PhysicsBody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->RemoveBody(*this);
}

void PhysicsBody::OnDestroy() {
  if (PhysicsWorld* world = PhysicsWorld::Of(entity().engine())) world->ReleaseBody(*this);
}
