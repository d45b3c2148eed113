#pragma once

#include "combat/weapons/Weapon.h"

namespace Vantor::WeaponSystem {

// Turns toward its target and damages it directly at its attack interval
// while its flame (firing effect 0, a looping emitter) runs; the flame stops
// emitting in the first frame the weapon may not attack. It turns toward the
// target of the frame before, then looks for this frame's.
class FlameThrower : public Weapon {
 protected:
  void Update() override;
  Sound::Effect shotSound() const override { return Sound::Effect::flameShot; }
};

}  // namespace Vantor::WeaponSystem
