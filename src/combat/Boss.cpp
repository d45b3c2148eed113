/*
 * Runs the boss from hidden template copy to level win. Init hides it, and Spawn places and shows
 * it, after which Start swaps the HUD bars and FixedUpdate drives it forward. OnDamage lowers its
 * health and calls Dead at zero or below, which reports the win to GameManager. The speed-up
 * toward the convoy uses the same rate and shared values from EnemyManager as the ordinary
 * enemies.
 */
#include "combat/Boss.h"

#include "combat/EnemyManager.h"
#include "combat/Enemy.h"
#include "combat/ParticleManager.h"
#include "convoy/CarManager.h"
#include "convoy/HealthBar.h"
#include "convoy/MovementController.h"
#include "gameflow/GameManager.h"
#include "gameflow/UIManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/TextLabel.h"
#include "presentation/DamageIndicator.h"
#include "presentation/FeedbackScript.h"

using Vantor::CarSystem::CarManager;

void Boss::Awake() {
  tr = &node();
  rb = Get<PhysicsBody>();
  // Full health is whatever health holds at this moment, so it has to be set before Awake runs.
  totalHealth = health;
}

void Boss::Init() { entity().SetActive(false); }

// Hidden from creation until Spawn shows it, so this comes right after.
void Boss::Start() { HealthBarActive(); }

// Start calls this once; a missing HUD, or a missing element of it, is skipped so that the fight
// still goes on.
void Boss::HealthBarActive() {
  UIManager* hud = UIManager::scr.get();
  if (hud == nullptr) return;
  if (hud->killCounterUI != nullptr) hud->killCounterUI->SetActive(false);
  if (hud->bossHealthBar != nullptr) hud->bossHealthBar->entity().SetActive(true);
}

void Boss::Spawn(Vec3 spawnPosition) {
  tr->SetPosition(spawnPosition);
  entity().SetActive(true);
  const EnemyManager* enemies = EnemyManager::scr.get();
  // Without an EnemyManager the speed is zero, and FixedUpdate returns before moving.
  speed = enemies != nullptr ? enemies->speed : 0.0f;
  if (const UIManager* hud = UIManager::scr.get())
    if (hud->bossNameText != nullptr) hud->bossNameText->SetText(bossName);
  FeedbackScript::StartText(kAnnouncement, FeedbackScript::ColorType::Yellow, 1.0f, 8.0f);
}

void Boss::FixedUpdate() {
  const EnemyManager* enemies = EnemyManager::scr.get();
  const CarManager* convoy = CarManager::scr.get();
  if (enemies == nullptr || convoy == nullptr) return;
  const float dt = Time::deltaTime();
  distance = tr->position().z - convoy->node().position().z;
  // Unlike an enemy it has no formation offset to add to the follow distance.
  if (distance < enemies->followOffset && t <= 1.0f) {
    const float convoySpeed = convoy->movementController != nullptr ? convoy->movementController->forwardSpeed() : 0.0f;
    // The step that carries t past 1 still runs, and the clamp then makes speed exactly the
    // convoy's; afterwards the test fails and the speed stays. With 10 for the runners and 20 for
    // the convoy, t = 0.5 gives 15.
    t += Enemy::kSpeedUpRate * dt;
    speed = enemies->speed + Mathf::Clamp01(t) * (convoySpeed - enemies->speed);
  }
  // It neither steers nor turns: the heading of its template, the x it was placed at.
  tr->SetPosition(tr->position() + tr->forward() * speed * dt);
}

void Boss::OnDamage(int32_t damage) {
  health -= damage;
  // The casts avoid integer division: 70 left of 100 gives 0.7, not 0. A hit larger than the
  // remaining health makes the fraction negative.
  healthPercent = static_cast<float>(health) / static_cast<float>(totalHealth);
  if (const UIManager* hud = UIManager::scr.get())
    if (hud->bossHealthBar != nullptr) hud->bossHealthBar->UpdateFillBar(healthPercent);
  DamageIndicator::ShowAmount(tr->position(), '-', damage, DamageIndicator::ColorType::White);
  if (highlight != nullptr) highlight->Flash();
  if (health <= 0) Dead();
}

void Boss::Dead() {
  // OnDamage calls this for every hit that leaves health at or below zero, so the flag keeps the
  // explosion and the win to one.
  if (dead) return;
  dead = true;
  entity().SetActive(false);
  ParticleManager::Play(ParticleManager::ParticleType::CarExplosion, tr->position());
  if (GameManager* game = GameManager::instance.get()) game->Win();
}
