/*
 * Turns first, then picks the target and runs the attack.
 */
#include "combat/weapons/FlameThrower.h"

namespace Vantor::WeaponSystem {

void FlameThrower::Update() {
  Rotation();
  target = GetClosestEnemy();
  AttackRoutine();
}

}  // namespace Vantor::WeaponSystem
