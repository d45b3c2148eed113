/*
 * Finds, faces and hits the nearest target through pieces that concrete weapons combine in their
 * own frame step. The pieces share target, _attackTimer and _rotationIsReady: Rotation sets
 * readiness, PrepareToAttack and AttackRoutine count the timer, and AttackCondition reads both. In
 * the split pattern the calls go in the order PrepareToAttack, AttackCondition, AttackFunction.
 * Damage reaches a target through DamageableOf and then Attack.
 */
#include "combat/weapons/Weapon.h"

#include <cmath>

#include "convoy/CarManager.h"
#include "convoy/IDamageable.h"
#include "geometry/Utils.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/effects/Emitter.h"
#include "platform/math/Mathf.h"

namespace Vantor::WeaponSystem {

namespace {

// A direction shorter than 1e-5 (squared) has no heading.
constexpr float kZeroDirectionSquared = 9.9999994e-11f;

}  // namespace

Entity* Weapon::GetClosestEnemy() const { return Utils::GetClosestObject(node().position(), attackRange, targetLayer); }

bool Weapon::WithinReadyAngle(const Quat& goal, const Quat& current) {
  return Quat::Angle(goal, current) < kReadyAngleDegrees;
}

bool Weapon::ConvoyMayFire() {
  const CarSystem::CarManager* convoy = CarSystem::CarManager::scr.get();
  return convoy != nullptr && convoy->canAttack;
}

void Weapon::Rotation() {
  Node& self = node();
  const Quat current = self.rotation();
  Quat goal = Quat::identity();  // no target: face world +z, readiness kept
  if (target != nullptr) {
    const Vec3 d = target->node().position() - self.position();
    if (d.sqrMagnitude() < kZeroDirectionSquared) {
      goal = current;  // standing on the weapon: no heading to take, keep this one
    } else {
      // x comes before z because heading 0 is world +z: a target at offset (1, 5, 1) gives 45
      // degrees, and its height plays no part.
      goal = Quat::AngleAxis(std::atan2(d.x, d.z) * Mathf::Rad2Deg, Vec3::up());
      _rotationIsReady = WithinReadyAngle(goal, current);
    }
  }
  // The step is a share of the angle still left, so the turn slows as it closes in: speed 5 with a
  // 0.02 s frame covers a tenth of it.
  self.SetRotation(Quat::Slerp(current, goal, rotationSpeed * Time::deltaTime()));
}

void Weapon::Vfx(int32_t index, bool active) {
  if (weaponVfxList.empty()) return;
  if (index < 0 || static_cast<size_t>(index) >= weaponVfxList.size()) return;
  Emitter* effect = weaponVfxList[static_cast<size_t>(index)];
  if (effect == nullptr) return;
  if (active)
    effect->Play();
  else
    effect->Stop();  // particles already alive finish
}

void Weapon::Attack(HealthSystem::IDamageable& targetIDamageable) { targetIDamageable.OnDamage(damageValue); }

void Weapon::DamageTarget(HealthSystem::IDamageable& hittedTarget) { Attack(hittedTarget); }

HealthSystem::IDamageable* Weapon::DamageableOf(Entity& hitted) {
  auto* damageable = hitted.Get<HealthSystem::IDamageable>();
  // The flag keeps a wrongly set up target from filling the log at every attack.
  if (damageable == nullptr && !reportedNoDamageable_) {
    reportedNoDamageable_ = true;
    Log::Warning("Weapon on " + entity().name() + ": the target " + hitted.name() +
                 " has no IDamageable behaviour and takes no damage");
  }
  return damageable;
}

void Weapon::AttackRoutine() {
  if (target != nullptr && _rotationIsReady && ConvoyMayFire()) {
    _attackTimer += Time::deltaTime();
    if (_attackTimer < attackInterval) return;
    if (auto* damageable = DamageableOf(*target)) Attack(*damageable);
    // Time past the interval is dropped, not carried over: with an interval of 0.5 s, a count of
    // 0.52 restarts at 0.
    _attackTimer = 0.0f;
    Vfx(0, true);
    Sound::Play(shotSound());
    return;
  }
  _attackTimer = 0.0f;
  Vfx(0, false);
}

void Weapon::PrepareToAttack(bool rotate) {
  if (target == nullptr) return;
  _attackTimer += Time::deltaTime();
  if (rotate) Rotation();
}

bool Weapon::AttackCondition(bool dontNeedRoation) const {
  return _attackTimer >= attackInterval && (dontNeedRoation || _rotationIsReady) && ConvoyMayFire();
}

void Weapon::AttackFunction(bool directDamage) {
  _attackTimer = 0.0f;
  Vfx(0, true);
  Sound::Play(shotSound());
  if (!directDamage || target == nullptr) return;
  if (auto* damageable = DamageableOf(*target)) Attack(*damageable);
}

}  // namespace Vantor::WeaponSystem
