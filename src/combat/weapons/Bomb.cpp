#include "combat/weapons/Bomb.h"

#include "combat/ParticleManager.h"
#include "geometry/CurveManager.h"
#include "geometry/Utils.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Vantor::WeaponSystem {

namespace {

// Room for a crowded blast before the first one; more grows the list once.
constexpr size_t kBlastReserve = 16;

}  // namespace

void Bomb::Start() {
  hittedTargets.reserve(kBlastReserve);
  if (throwableObject == nullptr || targetObject == nullptr) {
    Log::Warning("Bomb on " + entity().name() +
                 ": the throwable object or the target marker is not set; it never fires");
    throwableObject = nullptr;
    return;
  }
  if (throwableObject->node().parent() != targetObject->node().parent())
    Log::Warning("Bomb on " + entity().name() +
                 ": the target marker does not share the throwable's parent; throws land off");
  startPosition = throwableObject->node().localPosition();
  startRotation = throwableObject->node().localRotation();
}

void Bomb::OnDisable() {
  if (!moveBullet) return;
  t = 0.0f;
  moveBullet = false;
  if (!entity().destroyRequested()) PutThrowableBack();
}

void Bomb::Update() {
  target = GetClosestEnemy();
  if (moveBullet) {
    MoveBullet();
    return;
  }
  PrepareToAttack(false);  // the timer counts while a target exists; the bomb never turns
  if (target == nullptr || throwableObject == nullptr) return;
  if (!AttackCondition(true)) return;
  AttackFunction(false);
  Launch();
}

void Bomb::Launch() {
  moveBullet = true;
  Node& marker = targetObject->node();
  firePosition = throwableObject->node().localPosition();
  marker.SetPosition(target->node().position());
  midPoint = firePosition + (marker.localPosition() - firePosition) * 0.5f + Vec3(0.0f, kArcHeight, 0.0f);
}

void Bomb::MoveBullet() {
  t += bulletArriveTime > 0.0f ? Time::deltaTime() / bulletArriveTime : 2.0f;
  Node& throwable = throwableObject->node();
  const Node& marker = targetObject->node();
  // At half time the throwable passes half the arc height above the middle.
  throwable.SetLocalPosition(CurveManager::Curve(firePosition, midPoint, marker.localPosition(), t));
  throwable.LookAt(marker.position(), Vec3::up());
  if (t <= 1.0f) return;
  t = 0.0f;
  moveBullet = false;
  const Vec3 landing = throwable.position();
  ParticleManager::Play(ParticleManager::ParticleType::CarExplosion, landing);
  Utils::GetClosestObjects(landing, explosionRadius, targetLayer, hittedTargets);
  PutThrowableBack();
  // One hit per collider inside: an entity listed twice is damaged twice.
  for (size_t i = 0; i < hittedTargets.size(); ++i)
    if (auto* damageable = DamageableOf(*hittedTargets[i])) DamageTarget(*damageable);
}

void Bomb::PutThrowableBack() { throwableObject->node().SetLocalPose(startPosition, startRotation); }

}  // namespace Vantor::WeaponSystem
