#include "combat/weapons/ProjectileWeapon.h"

#include "geometry/Utils.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace Vantor::WeaponSystem {

void ProjectileWeapon::Start() {
  if (rocket == nullptr) {
    Log::Warning("Weapon on " + entity().name() + ": no projectile (rocket) is set; it never fires");
    return;
  }
  if (&rocket->node() == &node() || !rocket->node().IsChildOf(node())) {
    Log::Warning("Weapon on " + entity().name() + ": the projectile " + rocket->name() +
                 " is not below the weapon; it never fires");
    rocket = nullptr;
    return;
  }
  rocketParent = rocket->node().parent();
  rocketStartPosition = rocket->node().localPosition();
  rocketStartRotation = rocket->node().localRotation();
}

void ProjectileWeapon::OnDisable() {
  if (!moveBullet) return;
  t = 0.0f;
  moveBullet = false;
  // While the scene is torn down the projectile may be going too.
  if (entity().destroyRequested() || rocket->destroyRequested()) return;
  PutProjectileBack();
}

void ProjectileWeapon::ProjectileStep(Aiming aiming) {
  target = GetClosestEnemy();  // refreshed during a flight too
  if (moveBullet) {
    MoveBullet();
    return;
  }
  PrepareToAttack(aiming == Aiming::TurnAndWait);
  // A timer past the interval stays there when the target is lost: without a
  // target there is nothing to launch at.
  if (target == nullptr || rocket == nullptr) return;
  if (!AttackCondition(aiming == Aiming::AnyHeading)) return;
  AttackFunction(false);
  Launch();
}

void ProjectileWeapon::Launch() {
  instantTarget = &target->node();
  moveBullet = true;
  rocket->node().SetParent(nullptr, true);
  rocketFirePosition = rocket->node().position();
}

void ProjectileWeapon::MoveBullet() {
  // A flight time of 0 arrives in the next frame.
  t += bulletArriveTime > 0.0f ? Time::deltaTime() / bulletArriveTime : 2.0f;
  // The target's position is read every frame: the projectile follows a moving
  // target along a straight line from the launch point.
  const Vec3 goal = instantTarget->position();
  Node& projectile = rocket->node();
  const Vec3 position = rocketFirePosition + (goal - rocketFirePosition) * Mathf::Clamp01(t);
  // Its forward axis points from the target back toward the projectile, on the
  // ground plane: the projectile's mesh has its nose along -z.
  projectile.SetPositionAndRotation(position, Utils::LookAt(position, goal, true, true));
  if (t <= 1.0f) return;
  t = 0.0f;
  moveBullet = false;
  // A target that died meanwhile (hidden by another car's hit) still takes it.
  if (auto* damageable = DamageableOf(instantTarget->entity())) DamageTarget(*damageable);
  PutProjectileBack();
}

void ProjectileWeapon::PutProjectileBack() {
  Node& projectile = rocket->node();
  projectile.SetParent(rocketParent, true);
  projectile.SetLocalPose(rocketStartPosition, rocketStartRotation);
}

}  // namespace Vantor::WeaponSystem
