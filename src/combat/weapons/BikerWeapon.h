#pragma once

#include "combat/weapons/ProjectileWeapon.h"

namespace Vantor::WeaponSystem {

// A rider's gun: it neither turns nor waits to face its target, so it fires at
// a target anywhere in range, behind it too.
class BikerWeapon : public ProjectileWeapon {
 protected:
  void Update() override;
};

}  // namespace Vantor::WeaponSystem
