/*
 * Runs the shared projectile step each frame, turning and waiting until aimed.
 */
#include "combat/weapons/RPG.h"

namespace Vantor::WeaponSystem {

void RPG::Update() { ProjectileStep(Aiming::TurnAndWait); }

}  // namespace Vantor::WeaponSystem
