#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

struct BodyProxy;

// The rigid body of an entity. Its shape is made of the solid colliders on the
// same entity (triggers are not part of it); a body without a solid collider
// does not take part in the simulation. Its pose is its node's pose, with the
// centre of mass at the node's origin:
//   - a dynamic body is simulated; after each physics step its pose is written
//     back to the node. Moving the node by hand teleports the body at the next
//     step or query and keeps its velocity;
//   - a kinematic body follows its node and pushes dynamic bodies out of its way;
//     forces do not move it and its velocity is the one its motion implies.
//
// Hooks: OnEnable puts the body into the PhysicsWorld (taking over its entity's
// solid colliders), OnDisable takes it out; velocities set while it is out are
// applied when it comes back.
class PhysicsBody : public Behaviour {
 public:
  enum class ForceMode {
    Force,    // newtons, applied through the next physics step
    Impulse,  // newton-seconds, changes the velocity at once
  };

  explicit PhysicsBody(float mass = 1.0f, bool isKinematic = false);
  ~PhysicsBody() override;

  // The node's world pose; setting it moves the node.
  Vec3 position() const;
  void SetPosition(Vec3 position);
  Quat rotation() const;
  void SetRotation(Quat rotation);

  // Metres per second, and radians per second about each world axis.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 angularVelocity);

  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool isKinematic);
  float mass() const { return mass_; }
  // Kilograms; a mass that is not positive logs one line and is ignored.
  void SetMass(float mass);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);

  // Pushes the body through its centre of mass. Ignored for a kinematic body or
  // one that is not in the simulation.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  // A blast at explosionPosition. With p the body's position and r its distance
  // from the blast:
  //   - nothing happens when explosionRadius > 0 and r > explosionRadius;
  //   - falloff = 1 − r / explosionRadius (1 when explosionRadius ≤ 0): full
  //     strength at the centre, fading linearly to zero at the edge;
  //   - direction = normalised (p − explosionPosition + (0, upwardsModifier, 0)),
  //     as if the blast sat upwardsModifier below its position, which lifts the
  //     body; straight up for a body at the very centre;
  //   - AddForce(direction × explosionForce × falloff, mode).
  void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;

  float mass_;
  bool isKinematic_;
  bool useGravity_ = true;
  Vec3 velocity_;         // kept while the body is out of the simulation
  Vec3 angularVelocity_;
  BodyProxy* proxy_ = nullptr;  // the world's record, from its tree's build (or first enable) to destruction
};
