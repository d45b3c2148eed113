#pragma once

#include "combat/weapons/ProjectileWeapon.h"

namespace Vantor::WeaponSystem {

// A gun that turns toward its target and, once it faces it within 20 degrees,
// fires one bullet at its interval; the damage lands when the bullet arrives.
class MachineGun : public ProjectileWeapon {
 protected:
  void Update() override;
};

}  // namespace Vantor::WeaponSystem
