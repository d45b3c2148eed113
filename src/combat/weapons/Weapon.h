#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"
#include "platform/math/Quat.h"

class Emitter;

namespace Vantor::HealthSystem {
class IDamageable;
}

namespace Vantor::WeaponSystem {

// The base of every car weapon, placed on the node it turns (the turret). It
// finds the nearest target in range, turns toward it, measures the interval
// between attacks, plays the firing effect and damages through IDamageable.
// The concrete weapons run their own step every frame and combine the pieces
// in one of two patterns:
//  - continuous (AttackRoutine): the flamethrower and the plasma beam; the
//    damage lands at the moment of attack;
//  - prepare, check and fire (PrepareToAttack, AttackCondition,
//    AttackFunction): guns, rocket and bomb; the damage lands when their
//    projectile arrives (DamageTarget).
// Nothing fires unless the convoy may fire (CarManager::canAttack, false in
// the garage). A frame of a weapon makes no heap allocation.
//
// Targets (enemies, the boss) are pooled with the scene and hidden, never
// destroyed, during a run; the weapon holds them by plain pointer.
class Weapon : public Behaviour {
 public:
  LayerBits targetLayer;                // layers searched for targets
  float attackRange = 0.0f;             // search radius around the weapon's node; also the beam's length
  float attackInterval = 0.0f;          // seconds between two attacks
  int32_t damageValue = 0;              // damage of one attack
  float rotationSpeed = 0.0f;           // turning rate: interpolation factor per second
  std::vector<Emitter*> weaponVfxList;  // firing effects; element 0 is the one used
  Entity* target = nullptr;             // refreshed every frame by the concrete weapon

  // The entity whose collider on targetLayer is nearest to the weapon's node
  // (measured to the collider's node; the first of equals in the query's
  // order), or none. Hidden targets have no collider in the world.
  Entity* GetClosestEnemy() const;
  // Turns the weapon's node about the vertical axis toward the target (back to
  // world +z without one) and refreshes readiness, measured before the turn.
  void Rotation();
  // Starts (a looping effect already playing is left alone, a one-shot
  // restarts) or stops firing effect `index`; nothing with an empty list.
  void Vfx(int32_t index, bool active);
  // Applies damageValue.
  virtual void Attack(HealthSystem::IDamageable& targetIDamageable);

  float attackTimer() const { return _attackTimer; }
  bool rotationIsReady() const { return _rotationIsReady; }

  // Turned to within this of the target counts as ready.
  static constexpr float kReadyAngleDegrees = 20.0f;

 protected:
  // One frame of the continuous pattern: counts and attacks while a target
  // exists, the weapon is ready and the convoy may fire, with effect 0
  // running; otherwise the count restarts and the effect stops.
  void AttackRoutine();
  // One frame of preparation: with a target the timer counts (and the node
  // turns when `rotate`), whether or not the weapon may fire yet.
  void PrepareToAttack(bool rotate);
  // The interval has passed, the weapon is ready (unless that is not needed)
  // and the convoy may fire.
  bool AttackCondition(bool dontNeedRoation) const;
  // Fires: the timer restarts and effect 0 plays; with directDamage the target
  // is damaged at once.
  void AttackFunction(bool directDamage);
  // The damage of a projectile that arrived.
  void DamageTarget(HealthSystem::IDamageable& hittedTarget);
  // The first IDamageable behaviour on the entity. One without is a fault in
  // the data: reported once per weapon, and it takes no damage.
  HealthSystem::IDamageable* DamageableOf(Entity& hitted);
  // The angle between the goal and the current rotation is below kReadyAngleDegrees.
  static bool WithinReadyAngle(const Quat& goal, const Quat& current);
  // The convoy may fire (false without a convoy in the scene).
  static bool ConvoyMayFire();
  // The sound of one attack; each weapon family has its own.
  virtual Sound::Effect shotSound() const { return Sound::Effect::machineGunShot; }

  bool _rotationIsReady = false;  // faced the target within 20 degrees at the last turn toward it

 private:
  float _attackTimer = 0.0f;  // seconds counted toward the next attack
  bool reportedNoDamageable_ = false;
};

}  // namespace Vantor::WeaponSystem
