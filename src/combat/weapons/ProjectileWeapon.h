#pragma once

#include "combat/weapons/Weapon.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class Node;

namespace Vantor::WeaponSystem {

// What the gun, rocket and biker weapons share: one visible projectile, a
// descendant of the weapon's entity, that flies from the weapon to the target
// in bulletArriveTime and deals damageValue when it arrives. It is never made
// or destroyed: firing detaches it (keeping its world pose), arrival puts it
// back in its resting place. A weapon never has two in the air, and its timer
// does not count during a flight, so a firing cycle is the flight plus the
// attack interval.
class ProjectileWeapon : public Weapon {
 public:
  Entity* rocket = nullptr;       // the projectile, a descendant of the weapon's entity
  float bulletArriveTime = 0.0f;  // flight time in seconds

  bool isFlying() const { return moveBullet; }
  // Progress of the flight in flight times; the flight ends past 1.
  float flightProgress() const { return t; }

 protected:
  // How a member aims: the guns and the rocket turn and wait until they face
  // the target; the biker's weapon fires whatever its heading.
  enum class Aiming { TurnAndWait, AnyHeading };

  // Remembers the projectile's parent and resting pose.
  void Start() override;
  // A weapon hidden mid-flight (its car destroyed) takes its projectile home
  // instead of leaving it hanging in the world; that shot deals nothing.
  void OnDisable() override;

  // One frame of the weapon's step: the target is refreshed; a flight moves
  // and nothing else happens; otherwise prepare, check and launch.
  void ProjectileStep(Aiming aiming);

 private:
  void MoveBullet();
  void Launch();
  void PutProjectileBack();

  float t = 0.0f;           // flight progress
  bool moveBullet = false;  // a projectile is in flight
  Node* rocketParent = nullptr;
  Vec3 rocketStartPosition;
  Quat rocketStartRotation;
  Vec3 rocketFirePosition;        // world position at launch
  Node* instantTarget = nullptr;  // the target's node at launch; the projectile homes on it
};

}  // namespace Vantor::WeaponSystem
