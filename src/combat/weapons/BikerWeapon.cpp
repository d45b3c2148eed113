/*
 * Runs the shared projectile step each frame with no heading condition.
 */
#include "combat/weapons/BikerWeapon.h"

namespace Vantor::WeaponSystem {

void BikerWeapon::Update() { ProjectileStep(Aiming::AnyHeading); }

}  // namespace Vantor::WeaponSystem
