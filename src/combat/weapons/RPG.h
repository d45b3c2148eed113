#pragma once

#include "combat/weapons/ProjectileWeapon.h"

namespace Vantor::WeaponSystem {

// A rocket launcher: aims and fires like the machine gun, with a heavier and
// slower projectile set in the template data.
class RPG : public ProjectileWeapon {
 protected:
  void Update() override;
  Sound::Effect shotSound() const override { return Sound::Effect::rocketShot; }
};

}  // namespace Vantor::WeaponSystem
