/*
 * Runs the shared projectile step, turning and waiting to face the target.
 */
#include "combat/weapons/MachineGun.h"

namespace Vantor::WeaponSystem {

void MachineGun::Update() { ProjectileStep(Aiming::TurnAndWait); }

}  // namespace Vantor::WeaponSystem
