#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class Obstacle;
class PhysicsBody;

// One breakable piece of an obstacle: a whole `solid` shown while intact, and a
// `breaked` entity whose children are loose fragments with physics bodies,
// shown once broken. The piece's trigger volume sits on its own entity: every
// entry of something that can take damage breaks it (again), and a barrel
// piece also deals the manager's obstacleDamage to it.
class Breakable : public Behaviour {
 public:
  Entity* solid = nullptr;    // the whole piece
  Entity* breaked = nullptr;  // parent of the fragments

  // Hides the whole piece, shows the fragments and blows them away from a
  // point 1 unit nearer the convoy; plays the obstacle's burst 1 unit above.
  void Break();
  // Shows the whole piece, hides the fragments and puts them back at their
  // recorded local places, at rest.
  void Fix();
  // Records the fragments' local positions and rotations (and their bodies), once.
  void SetPoisitons();

  const std::vector<Vec3>& breakedStartPositions() const { return breakedStartPositions_; }
  const std::vector<Quat>& breakedStartRotations() const { return breakedStartRotations_; }

  // The blast that scatters the fragments: its strength, how far it reaches
  // and how much nearer the convoy (along -z) it sits than the piece.
  static constexpr float kBlastForce = 500.0f;
  static constexpr float kBlastRadius = 100.0f;
  static constexpr float kBlastBehind = 1.0f;
  // The burst of particles plays this high above the piece.
  static constexpr float kParticleHeight = 1.0f;

 protected:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  std::vector<Vec3> breakedStartPositions_;
  std::vector<Quat> breakedStartRotations_;
  std::vector<PhysicsBody*> fragmentBodies_;  // in child order; none for a fragment without a body
  bool listCreated_ = false;
  Obstacle* obstacle_ = nullptr;  // the obstacle above the piece
};
