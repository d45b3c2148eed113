#pragma once

#include <cstdint>

#include "convoy/IDamageable.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

class DamageEffect;
class HitFlash;
class Node;
class PhysicsBody;
namespace Vantor::HealthSystem {
class HealthBar;
}

// One enemy runner. Made hidden before the level's first frame and put in its
// stage's list; shown in formation ahead of the convoy when its stage starts;
// runs ahead of the convoy, keeping pace once it is near and swerving around
// obstacles with the others; takes hits, and dies once: pays its reward,
// explodes and leaves its stage, the last one moving the level on.
class Enemy : public Behaviour, public Vantor::HealthSystem::IDamageable {
 public:
  int32_t health = 0;  // may go below zero
  int32_t reward = 0;  // coins paid at death
  int32_t stageIndex = 0;
  HitFlash* highlight = nullptr;
  bool isDead = false;

  // Hides the enemy and adds it to the end of its stage's list.
  void Init(int32_t stageIndex);
  // Shows it at spawnPosition plus the offset of slot `index` of the convoy's
  // formation for as many members as the stage holds now.
  void Spawn(Vec3 spawnPosition, int32_t index);
  void OnDamage(int32_t damage) override;
  // Does nothing after the first time.
  void Dead();

  float currentSpeed() const { return speed; }
  float formationX() const { return startX; }
  float formationZ() const { return startZ; }

  // The speed-up to the convoy's speed takes 1 / kSpeedUpRate seconds.
  static constexpr float kSpeedUpRate = 2.0f;
  // Drift toward the lateral goal per second: while dodging, and otherwise.
  static constexpr float kDodgeRate = 1.0f;
  static constexpr float kFollowRate = 0.5f;
  static constexpr float kTurnRate = 10.0f;
  static constexpr float kLookAhead = 5.0f;  // the point it turns toward lies this far ahead

 protected:
  // Caches its node, body, health bar and damage stages; takes its full health.
  void Awake() override;
  // The motion, every physics step while shown, run or not.
  void FixedUpdate() override;

 private:
  int32_t totalHealth = 0;
  float healthPercent = 0.0f;
  Node* tr = nullptr;
  PhysicsBody* rb = nullptr;
  Vantor::HealthSystem::HealthBar* healthBar = nullptr;
  DamageEffect* damageEffect = nullptr;
  float speed = 0.0f;
  float distance = 0.0f;  // own z minus the convoy's z
  float t = 0.0f;         // progress of the speed-up, 0..1
  float startX = 0.0f;    // the formation offset
  float startZ = 0.0f;
  Vec3 targetPosition;
  Vec3 rotationTarget;
};
