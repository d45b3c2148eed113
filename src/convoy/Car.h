#pragma once

#include <cstdint>
#include <vector>

#include "convoy/CarManager.h"
#include "convoy/IDamageable.h"
#include "convoy/IHealable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/StateDigest.h"
#include "platform/math/Vec3.h"

class DamageEffect;
class GridCell;
class HitFlash;
class Node;
class PhysicsBody;

namespace Vantor::HealthSystem {
class HealthBar;
}

namespace Vantor::CarSystem {

// One armed car. The same entity is its token in the garage (CellObject) and,
// once the run starts, a member of the convoy: it has a body, a model, a weapon,
// a health bar, damage-stage effects and a hit flash. Its health, damage,
// healing and death are here, and its follow movement behind its formation slot.
class Car : public Behaviour,
            public HealthSystem::IDamageable,
            public HealthSystem::IHealable,
            public StateDigest::Part {
 public:
  // Its type, health and position: what a replay must reproduce of a car.
  void AddTo(StateDigest& digest) const override;
  using CarTypes = CarManager::CarTypes;

  int32_t health = 0;       // current; its value at creation is the full health
  int32_t totalHealth = 0;  // full health, taken at creation
  float healthPercent = 0.0f;  // health / totalHealth after the last hit or heal
  CarTypes carType = CarTypes::MachineGun;
  CarTypes upgradeType = CarTypes::empty;  // what two cars of this type merge into
  HitFlash* highlight = nullptr;
  HealthSystem::HealthBar* healthBar = nullptr;  // taken at creation
  DamageEffect* damageEffect = nullptr;          // taken at creation
  int32_t level = 0;
  Vec3 startPosition;  // world position at the run's start (keep-start-position mode)
  bool resetedOnce = false;  // re-formed at least once
  float a = 0.0f;  // follow ramp: 0 to 1 over the first second of following
  float t = 0.0f;  // seconds since the last reset, against the start delay
  bool isDead = false;

  Node* tr() const { return tr_; }
  PhysicsBody* rigid() const { return rigid_; }

  void OnDamage(int32_t damage) override;
  void Heal(int32_t value) override;
  // Called every physics step by the movement controller with the car's slot in
  // the world, a point ahead of it and the car's start delay.
  void Move(Vec3 posTarget, Vec3 lookTarget, float followSpeed, float rotationSpeed, float delay);
  void Death();
  void Reset();
  // The merge, raised by this token's drop event: this car and the car it was
  // dropped on become one car of `upgradeType` on the target's cells.
  void Upgrade();
  void InstantiateCar(const std::vector<GridCell*>& gridCell);

  // A hit taken after a lost level is divided by this.
  static constexpr float kLostLevelDamageDivisor = 2.5f;

 protected:
  void Awake() override;

 private:
  Vec3 BodyPosition() const;
  void SetBodyPosition(Vec3 position);
  void ShowHealth();
  // The floating number following the car: "-7" in red, "+50" in green.
  void ShowDamageNumber(bool heal, int32_t value);

  Node* tr_ = nullptr;
  PhysicsBody* rigid_ = nullptr;
};

}  // namespace Vantor::CarSystem
