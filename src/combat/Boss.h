#pragma once

#include <cstdint>
#include <string>

#include "convoy/IDamageable.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

class HitFlash;
class Node;
class PhysicsBody;

// The level's last target: made hidden before the first frame, shown after the
// last stage with a banner; while it is fought the HUD shows its name and bar
// in place of the kill counter. It runs straight down the road ahead of the
// convoy and its death wins the level.
class Boss : public Behaviour, public Vantor::HealthSystem::IDamageable {
 public:
  std::string bossName;  // shown in the HUD while it is fought
  int32_t health = 0;
  HitFlash* highlight = nullptr;

  // Hides the boss.
  void Init();
  // Places, shows and announces it.
  void Spawn(Vec3 spawnPosition);
  void OnDamage(int32_t damage) override;
  // Hides it, explodes and wins the level; the first time only.
  void Dead();

  bool isDead() const { return dead; }
  float currentSpeed() const { return speed; }

  static constexpr const char* kAnnouncement = "FIGHT WITH BOSS!";

 protected:
  void Awake() override;
  // Runs once it has been shown: the HUD swaps the kill counter for the boss bar.
  void Start() override;
  // Straight ahead along its own heading; it speeds up to the convoy's pace once near.
  void FixedUpdate() override;

 private:
  // The kill counter goes, the boss bar comes.
  void HealthBarActive();

  int32_t totalHealth = 0;
  float healthPercent = 0.0f;
  Node* tr = nullptr;
  PhysicsBody* rb = nullptr;
  float distance = 0.0f;
  float t = 0.0f;
  float speed = 0.0f;
  bool dead = false;
};
