/*
 * Holds one car's health, its following movement and its merging. Hits and heals change the
 * health, pass the new share to the bar and the damage effect and show a floating number; at zero
 * the car leaves the convoy through CarManager and is switched off. Move waits out the start
 * delay, then turns the car and draws it towards its slot, going through the physics body where
 * there is one. A merge hides two equal cars and has MergeManager put a new one on the target's
 * cells.
 */
#include "convoy/Car.h"

#include <algorithm>

#include "combat/DamageEffect.h"
#include "combat/ParticleManager.h"
#include "convoy/HealthBar.h"
#include "convoy/MovementController.h"
#include "framework/SA.h"
#include "garage/CellObject.h"
#include "garage/MergeManager.h"
#include "geometry/Utils.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/physics/PhysicsBody.h"
#include "presentation/DamageIndicator.h"

using StandardAssets::SA;

namespace Vantor::CarSystem {

void Car::Awake() {
  tr_ = &node();
  rigid_ = Get<PhysicsBody>();
  healthBar = entity().GetInChildren<HealthSystem::HealthBar>(true);
  damageEffect = entity().GetInChildren<DamageEffect>(true);
  // Health must hold its full value before this runs: it becomes the cap for healing and the
  // divisor in ShowHealth.
  totalHealth = health;
}

void Car::OnDamage(int32_t damage) {
  const auto& save = SA::SaveData.value();
  const bool levelLost = save != nullptr && save->levelLost;
  const float effective = levelLost ? static_cast<float>(damage) / kLostLevelDamageDivisor : static_cast<float>(damage);
  // The fraction is cut off: after a lost level a hit of 7 counts 7 / 2.5 = 2.8, so 2 points go,
  // and a hit of 2 takes none.
  health -= static_cast<int32_t>(effective);
  ShowHealth();
  // Health is not held at zero, so a strong hit leaves it negative. Later hits come here again,
  // and Death itself ignores the repeat.
  if (health <= 0) Death();
  if (highlight != nullptr) highlight->Flash();
  ShowDamageNumber(false, damage);
}

void Car::Heal(int32_t value) {
  // A heal never goes past full health: 80 of 100 plus 50 gives 100. It does not bring back a dead
  // car, as isDead stays set.
  health = std::min(health + value, totalHealth);
  ShowHealth();
  ParticleManager::Play(ParticleManager::ParticleType::Heal, node().position());
  ShowDamageNumber(true, value);
}

void Car::ShowHealth() {
  healthPercent = static_cast<float>(health) / static_cast<float>(totalHealth);
  if (healthBar != nullptr) healthBar->UpdateFillBar(healthPercent);
  if (damageEffect != nullptr) damageEffect->Up(healthPercent);
}

void Car::Death() {
  if (isDead) return;
  // Set before the convoy is told, so that a call coming back here during the update finds the car
  // already dead.
  isDead = true;
  if (CarManager* convoy = CarManager::scr.get()) convoy->UpdateCarList(*this);
  ParticleManager::Play(ParticleManager::ParticleType::CarExplosion, node().position());
  entity().SetActive(false);
}

void Car::Reset() {
  // Starts the delay over. The follow ramp keeps its value, so a car that was at full follow
  // strength resumes at it after the wait.
  t = 0.0f;
  resetedOnce = true;
}

Vec3 Car::BodyPosition() const { return rigid_ != nullptr ? rigid_->position() : node().position(); }

void Car::SetBodyPosition(Vec3 position) {
  if (rigid_ != nullptr)
    rigid_->SetPosition(position);
  else
    node().SetPosition(position);
}

void Car::Move(Vec3 posTarget, Vec3 lookTarget, float followSpeed, float rotationSpeed, float delay) {
  const float dt = Time::deltaTime();
  const CarManager* convoy = CarManager::scr.get();
  const bool keepStartPosition = convoy != nullptr && convoy->keepStartPosition;
  // In keep-start-position mode the delay is not looked at and the car follows from its first
  // step.
  if (!keepStartPosition) {
    t += dt;
    if (t < delay) {
      // Still waiting for its turn: a car re-forming after a loss drives straight
      // on at convoy speed, one at the start of the run stands.
      if (resetedOnce) {
        const MovementController* mover = convoy != nullptr ? convoy->movementController : nullptr;
        const float speed = mover != nullptr ? mover->forwardSpeed() : 0.0f;
        // Advances along the world's z axis whatever way the car faces; without a movement
        // controller the speed is 0 and it stays put.
        SetBodyPosition(BodyPosition() + Vec3(0, 0, 1) * speed * dt);
      }
      return;
    }
  }
  if (a < 1.0f) a = std::min(a + dt, 1.0f);

  const Vec3 position = BodyPosition();
  const Quat facing = Utils::LookAt(position, lookTarget, false, true);
  const Quat current = rigid_ != nullptr ? rigid_->rotation() : node().rotation();
  const Quat turned = Quat::Lerp(current, facing, dt * rotationSpeed);
  if (rigid_ != nullptr)
    rigid_->SetRotation(turned);
  else
    node().SetRotation(turned);

  // The share of the remaining distance covered in this step: ramp 0.5, speed 10 and a step of
  // 0.02 s give 0.1. The clamp keeps a long step from overshooting the slot.
  const float f = Mathf::Clamp01(a * followSpeed * dt);
  SetBodyPosition(position + (posTarget - position) * f);
}

void Car::Upgrade() {
  CellObject* dragged = Get<CellObject>();
  if (dragged == nullptr || dragged->DropCell() == nullptr) return;
  CellObject* targetToken = dragged->DropCell();
  Car* target = targetToken->Get<Car>();
  if (target == nullptr) return;
  if (target->carType != carType) return;
  if (upgradeType == CarTypes::empty) return;

  // Both cars are about to be hidden: make sure the merged car can be built first,
  // so a gap in the data never costs the player two cars.
  const CarManager* convoy = CarManager::scr.get();
  // A negative type would turn into a huge index here and fail the range check below.
  const size_t index = static_cast<size_t>(upgradeType);
  if (convoy == nullptr || index >= convoy->cellObjectTemplates.size() || convoy->cellObjectTemplates[index] == nullptr ||
      !MergeManager::scr.exists()) {
    Log::Warning("Car: no token template for the merged car type; the cars stay as they are");
    return;
  }

  entity().SetActive(false);
  dragged->SetCells(nullptr);
  target->entity().SetActive(false);
  std::vector<CellObject*>& objects = MergeManager::scr->objects;
  // Both tokens leave the grid's list before the merged one is added, so the hidden cars no longer
  // count as objects on it.
  std::erase(objects, dragged);
  std::erase(objects, targetToken);
  // A copy, so the list passed on does not depend on what happens to the hidden target's token
  // meanwhile.
  const std::vector<GridCell*> cells = targetToken->currentCells;
  InstantiateCar(cells);
  ParticleManager::Play(ParticleManager::ParticleType::CarUpgrade, target->node().position());
}

void Car::InstantiateCar(const std::vector<GridCell*>& gridCell) {
  const CarManager* convoy = CarManager::scr.get();
  MergeManager* grid = MergeManager::scr.get();
  const size_t index = static_cast<size_t>(upgradeType);
  // Checked again although Upgrade has done so, since this method is public and can be called by
  // itself.
  if (convoy == nullptr || grid == nullptr || index >= convoy->cellObjectTemplates.size()) return;
  grid->AddObject(convoy->cellObjectTemplates[index], &gridCell);
}

void Car::ShowDamageNumber(bool heal, int32_t value) {
  using Color = DamageIndicator::ColorType;
  DamageIndicator::ShowAmount(node(), heal ? '+' : '-', value, heal ? Color::Green : Color::Red);
}

void Car::AddTo(StateDigest& digest) const {
  digest.AddInt(static_cast<int64_t>(carType));
  digest.AddInt(health);
  digest.AddPosition(node().position());
}

}  // namespace Vantor::CarSystem
