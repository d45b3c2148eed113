#include "combat/weapons/MachineGun2.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace Vantor::WeaponSystem {

void MachineGun2::Update() {
  ProjectileStep(Aiming::TurnAndWait);
  BarrelRotation();
}

void MachineGun2::BarrelRotation() {
  // Whole turns are dropped so the angle keeps its precision over a long run.
  zRot = std::fmod(zRot + barrelRotaionSpeed * Time::deltaTime(), 360.0f);
  if (barrel != nullptr) barrel->SetLocalRotation(Quat::Euler(0.0f, 0.0f, zRot));
}

}  // namespace Vantor::WeaponSystem
