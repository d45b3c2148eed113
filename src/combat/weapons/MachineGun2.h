#pragma once

#include "combat/weapons/ProjectileWeapon.h"

class Node;

namespace Vantor::WeaponSystem {

// The machine gun with a barrel that spins all the time, with or without a
// target, in the garage too.
class MachineGun2 : public ProjectileWeapon {
 public:
  Node* barrel = nullptr;           // the spinning barrel
  float barrelRotaionSpeed = 0.0f;  // roll speed in degrees per second

  // One frame of spin: a roll about the barrel's local z axis.
  void BarrelRotation();

 protected:
  void Update() override;

 private:
  float zRot = 0.0f;  // the barrel's roll in degrees, kept within one turn
};

}  // namespace Vantor::WeaponSystem
