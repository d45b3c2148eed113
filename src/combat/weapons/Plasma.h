#pragma once

#include "combat/weapons/Weapon.h"
#include "platform/physics/RaycastHit.h"

class LineRenderer;
class Node;

namespace Vantor::WeaponSystem {

// A plasma beam: its `plasma` part turns toward the target in full 3D (pitch
// included), the target is damaged directly at the attack interval while the
// part faces it within 20 degrees, and a beam is drawn from the gun point to
// whatever the part's forward ray hits. The beam is drawing only: the damage
// does not depend on the ray.
//
// The part's goal is a world direction applied as its local rotation: its
// parents are expected to be unrotated relative to the world, or nearly so.
class Plasma : public Weapon {
 public:
  Entity* plasma = nullptr;  // the part that turns; its forward axis aims the beam
  Node* gunPoint = nullptr;  // start of the beam

  LineRenderer* beam() const { return beamLine; }

  // Draws the beam for this frame: hidden while the convoy may not fire or
  // when the ray finds nothing within attackRange.
  void DrawRaycast();

 protected:
  // Takes the line renderer on its own entity.
  void Start() override;
  void Update() override;
  Sound::Effect shotSound() const override { return Sound::Effect::plasmaShot; }

 private:
  void PlasmaRotation();

  LineRenderer* beamLine = nullptr;
  RaycastHit hit;  // scratch for the beam ray
};

}  // namespace Vantor::WeaponSystem
