/*
 * Carries an enemy through its life: Init enlists it in a stage, Spawn places it in formation,
 * FixedUpdate moves it, and OnDamage leads to Dead. The stage's list in LevelManager is the shared
 * state: its size picks the formation in Spawn, and Dead removes the enemy from it and completes
 * the stage once it is empty. Motion reads the convoy's pace and position and the dodge values
 * that EnemyManager works out for all runners.
 */
#include "combat/Enemy.h"

#include <algorithm>
#include <vector>

#include "combat/DamageEffect.h"
#include "combat/LevelManager.h"
#include "combat/ParticleManager.h"
#include "convoy/CarManager.h"
#include "convoy/HealthBar.h"
#include "convoy/MovementController.h"
#include "gameflow/UIManager.h"
#include "garage/MoneyManager.h"
#include "geometry/Utils.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/physics/PhysicsBody.h"
#include "presentation/DamageIndicator.h"
#include "presentation/FeedbackScript.h"

using Vantor::CarSystem::CarManager;
using Vantor::HealthSystem::HealthBar;

void Enemy::Awake() {
  tr = &node();
  rb = Get<PhysicsBody>();
  healthBar = entity().GetInChildren<HealthBar>(true);
  damageEffect = entity().GetInChildren<DamageEffect>(true);
  // Health must already hold its full value here, since every later health fraction is measured
  // against it.
  totalHealth = health;
}

void Enemy::Init(int32_t stage) {
  entity().SetActive(false);
  stageIndex = stage;
  LevelManager* director = LevelManager::scr.get();
  // The negative test comes first because the cast would turn -1 into a huge index. An enemy
  // rejected here stays hidden and belongs to no list.
  if (director == nullptr || stage < 0 || static_cast<size_t>(stage) >= director->stages.size()) {
    Log::Error("Enemy: no stage of the level's director to join; this enemy is never shown");
    return;
  }
  director->stages[static_cast<size_t>(stage)].enemies.push_back(this);
}

void Enemy::Spawn(Vec3 spawnPosition, int32_t index) {
  Vec3 offset;
  const LevelManager* director = LevelManager::scr.get();
  const CarManager* convoy = CarManager::scr.get();
  const bool inStage = director != nullptr && stageIndex >= 0 && static_cast<size_t>(stageIndex) < director->stages.size();
  // Counts the members still listed, so the formation depends on the list at the time of the call.
  // With three listed, positions[2] is used and index 1 takes its second slot.
  const size_t n = inStage ? director->stages[static_cast<size_t>(stageIndex)].enemies.size() : 0;
  // A negative index becomes a huge value here and fails the bounds test below, leaving the offset
  // at its default.
  const size_t slot = static_cast<size_t>(index);
  // A formation table without a formation for this many (a stage larger than
  // the table) puts the enemy at the stage's spawn point rather than nowhere.
  if (convoy != nullptr && n >= 1 && n <= convoy->positions.size() && slot < convoy->positions[n - 1].positions.size())
    offset = convoy->positions[n - 1].positions[slot];
  else
    Log::Warning("Enemy: the convoy's formation table has no slot for this enemy; it spawns at the stage's spawn point");
  // Kept after placing: startX stays part of the sideways goal, and startZ shifts the distance at
  // which this enemy starts matching the convoy.
  startX = offset.x;
  startZ = offset.z;
  tr->SetPosition(spawnPosition + offset);
  entity().SetActive(true);
  const EnemyManager* enemies = EnemyManager::scr.get();
  speed = enemies != nullptr ? enemies->speed : 0.0f;
}

void Enemy::FixedUpdate() {
  const EnemyManager* enemies = EnemyManager::scr.get();
  const CarManager* convoy = CarManager::scr.get();
  if (enemies == nullptr || convoy == nullptr) return;
  const MovementController* mover = convoy->movementController;
  const float convoySpeed = mover != nullptr ? mover->forwardSpeed() : 0.0f;
  const float convoyXOffset = mover != nullptr ? mover->xOffset : 0.0f;
  const float dt = Time::deltaTime();
  const Vec3 convoyPosition = convoy->node().position();
  const Vec3 position = tr->position();

  distance = position.z - convoyPosition.z;
  // Once it is near it takes half a second to match the convoy's pace as it
  // is at that moment, and keeps that speed.
  if (distance < enemies->followOffset + startZ && t <= 1.0f) {
    // At steps of 0.02 s, t grows by 0.04. With a runner speed of 10 and a convoy speed of 20, t =
    // 0.5 gives 15. The step that takes t past 1 still runs, and the clamp makes the speed equal
    // to the convoy's; then the test closes.
    t += kSpeedUpRate * dt;
    speed = enemies->speed + Mathf::Clamp01(t) * (convoySpeed - enemies->speed);
  }

  float goal = 0.0f;
  float rate = 0.0f;
  if (enemies->dodge) {
    // Adding its own startX keeps the enemies side by side while they swerve, rather than meeting
    // at one x.
    goal = enemies->dodgeTarget + startX;
    rate = dt * kDodgeRate;
  } else {
    goal = convoyPosition.x + startX + convoyXOffset;
    rate = dt * kFollowRate;
  }
  // Each step covers a share of the remaining gap, so the drift slows near the goal. Following at
  // 0.02 s steps the share is 0.01, so a gap of 4 closes by 0.04. The clamp stops a long step from
  // overshooting.
  targetPosition = {position.x + (goal - position.x) * Mathf::Clamp01(rate), position.y, position.z + speed * dt};
  rotationTarget = targetPosition + Vec3(0.0f, 0.0f, kLookAhead);
  // The look starts from where it stands before this step's move, so it leans
  // into its sideways drift and turns about the vertical axis only.
  tr->SetRotation(Quat::Lerp(tr->rotation(), Utils::LookAt(position, rotationTarget, false, true), dt * kTurnRate));
  tr->SetPosition(targetPosition);
}

void Enemy::OnDamage(int32_t damage) {
  health -= damage;
  // Cast to float because integer division would give 0 for any partly lost health.
  healthPercent = static_cast<float>(health) / static_cast<float>(totalHealth);
  if (healthBar != nullptr) healthBar->UpdateFillBar(healthPercent);
  if (damageEffect != nullptr) damageEffect->Up(healthPercent);
  // Dead hides the entity but returns here, so the killing hit still gets its flash and damage
  // number.
  if (health <= 0) Dead();
  if (highlight != nullptr) highlight->Flash();
  DamageIndicator::ShowAmount(*tr, '-', damage, DamageIndicator::ColorType::White);
}

void Enemy::Dead() {
  // Hits after death still reach OnDamage and call this again; without the guard the reward and
  // the kill would count twice.
  if (isDead) return;
  isDead = true;
  const Vec3 position = tr->position();
  if (MoneyManager* money = MoneyManager::scr.get()) money->GainMoney(reward, position, true);
  FeedbackScript::StartText(FeedbackScript::ColorType::White, 1.0f, 8.0f);
  entity().SetActive(false);
  LevelManager* director = LevelManager::scr.get();
  std::vector<Enemy*>* stage = nullptr;
  if (director != nullptr && stageIndex >= 0 && static_cast<size_t>(stageIndex) < director->stages.size())
    stage = &director->stages[static_cast<size_t>(stageIndex)].enemies;
  // Shortens the list that others may be walking: a loop over a stage's enemies must not keep
  // iterators across a call that can kill one. It must precede the empty test below, or the last
  // death would never complete the stage.
  if (stage != nullptr) std::erase(*stage, this);
  ParticleManager::Play(ParticleManager::ParticleType::CarExplosion, position);
  Sound::Play(Sound::Effect::explosion);
  if (director == nullptr) return;
  // The next stage (or the boss, or the win) comes before the kill counter
  // counts this death.
  if (stage != nullptr && stage->empty()) director->CompleteStage(stageIndex);
  // An enemy outside any stage still counts as a kill, though it completes nothing. The HUD is
  // refreshed after the count has changed.
  director->killedEnemyCount += 1;
  if (UIManager* hud = UIManager::scr.get()) hud->UpdateKillCounter();
}
