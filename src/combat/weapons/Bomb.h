#pragma once

#include <vector>

#include "combat/weapons/Weapon.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace Vantor::WeaponSystem {

// Lobs a throwable object along a quadratic arc to where its target stood at
// launch, and damages every target within the blast radius there. It never
// turns and fires whatever its heading. The landing point is a marker that
// shares the throwable's parent, so it is carried along with the car: a target
// that moved away is missed, any other inside the blast is hit.
class Bomb : public Weapon {
 public:
  float explosionRadius = 0.0f;       // blast radius around the landing point
  Entity* throwableObject = nullptr;  // moved in its parent's local frame
  Entity* targetObject = nullptr;     // the landing marker; same parent as the throwable
  float bulletArriveTime = 0.0f;      // flight time in seconds

  bool isFlying() const { return moveBullet; }
  // The entities found by the last blast, one per collider inside it.
  const std::vector<Entity*>& lastBlast() const { return hittedTargets; }

  static constexpr float kArcHeight = 3.0f;  // control point above the middle of the throw

 protected:
  // Remembers the throwable's resting pose.
  void Start() override;
  void Update() override;
  Sound::Effect shotSound() const override { return Sound::Effect::bombShot; }
  // A bomb hidden mid-throw (its car destroyed) puts the throwable back; that
  // throw deals nothing.
  void OnDisable() override;

 private:
  void MoveBullet();
  void Launch();
  void PutThrowableBack();

  float t = 0.0f;
  bool moveBullet = false;
  Vec3 startPosition;                  // local
  Quat startRotation;                  // local
  Vec3 firePosition;                   // local, at launch
  Vec3 midPoint;                       // control point of the arc, local
  std::vector<Entity*> hittedTargets;  // kept: a blast reuses its storage
};

}  // namespace Vantor::WeaponSystem
