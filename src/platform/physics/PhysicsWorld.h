#pragma once

#include <memory>
#include <span>

#include "platform/core/LayerBits.h"
#include "platform/core/Subsystem.h"
#include "platform/math/Vec3.h"

class Collider;
class Engine;
class PhysicsBody;
struct BodyProxy;
struct ColliderProxy;
struct RaycastHit;

// The physics of one Engine, on Bullet: the app and tests add it with
// engine.AddSubsystem(std::make_unique<PhysicsWorld>()), once per engine.
// Colliders and bodies reach their engine's world through Of; the Physics
// facade reaches the current engine's through current().
//
// It keeps two Bullet worlds: a query world holding every live collider on its
// own (ray casts, sphere casts, overlaps and trigger tests run there), and a
// simulation world holding the bodies, the fixed solid colliders and an optional
// ground plane that catches debris. The ground plane is no collider: queries and
// triggers never see it.
//
// Each fixed step (after every FixedUpdate):
//   1. poses in: colliders and bodies whose node moved since they were last seen
//      (Node::poseVersion) follow it; kinematic bodies carry their motion;
//   2. the simulation advances by the fixed time step;
//   3. poses out: every awake dynamic body writes its pose to its node;
//   4. triggers (the bookkeeping is TriggerTracker's): each trigger is tested
//      against the query world (touching counts; colliders of its own entity do
//      not); a pair that overlaps now and did not after the last step is an enter. A pair of colliders that have
//      not moved since the last step keeps its last answer without a new test.
//      Enters are dispatched in the order of the pair's collider serials (lower
//      first): every live behaviour of the lower-serial collider's entity hears
//      OnTriggerEnter(other), then those of the other entity. A collider that
//      leaves the world (disabled, deactivated, destroyed) leaves the tracking
//      at once, also in the middle of a dispatch: what it would still have
//      heard, or caused to be heard, is dropped.
class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of that engine, or none.
  static PhysicsWorld* Of(Engine& engine);
  // The world of the current engine (see Engine::Current), or none.
  static PhysicsWorld* current();

  void Attached(Engine& engine) override;
  // Makes the world's record of every collider and body of a new tree, hidden
  // or not, so that showing them later allocates nothing.
  void Built(std::span<Entity* const> entities) override;
  void FixedStep(float dt) override;

  // Gravity for bodies that use it; (0, -9.81, 0) by default.
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);
  // The horizontal plane at `height` that dynamic bodies rest on; on, at 0, by default.
  bool groundEnabled() const { return groundEnabled_; }
  float groundHeight() const { return groundHeight_; }
  void SetGround(bool enabled, float height = 0.0f);

  // The queries behind the Physics facade (see Physics.h).
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits layers, RaycastHit& hit);
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerBits layers, RaycastHit& hit);
  std::span<Collider* const> OverlapSphere(Vec3 center, float radius, LayerBits layers);

  // Colliders in the world now (tools and tests).
  int colliderCount() const;
  // How deep the query world's tree is now: the longest path from its root to a
  // leaf, which is also about the most entries a walk of it keeps waiting
  // (benchmarks and tests).
  int queryTreeDepth() const;

 private:
  friend class Collider;
  friend class PhysicsBody;
  struct Impl;

  // Called by Collider and PhysicsBody from their hooks and setters.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ReleaseCollider(Collider& collider);
  void AddBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);
  void ReleaseBody(PhysicsBody& body);
  void BodySettingsChanged(PhysicsBody& body);
  Vec3 BodyVelocity(const PhysicsBody& body) const;
  Vec3 BodyAngularVelocity(const PhysicsBody& body) const;
  void SetBodyVelocity(PhysicsBody& body, Vec3 velocity, Vec3 angularVelocity);
  void PushBody(PhysicsBody& body, Vec3 force, bool impulse);

  static void SetAttachedBody(Collider& collider, PhysicsBody* body);

  Engine* engine_ = nullptr;

  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool groundEnabled_ = true;
  float groundHeight_ = 0.0f;
};
