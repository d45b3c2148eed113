/*
 * Runs a beam weapon in a fixed order each frame: pick the target, attack, turn the part, draw the
 * beam. The attack comes before the turn and so uses the readiness worked out a frame earlier,
 * while the beam comes after it and follows the new heading.
 */
#include "combat/weapons/Plasma.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/effects/LineRenderer.h"
#include "platform/physics/Physics.h"

namespace Vantor::WeaponSystem {

namespace {

constexpr float kZeroDirectionSquared = 9.9999994e-11f;

}  // namespace

void Plasma::Start() {
  beamLine = Get<LineRenderer>();
  if (beamLine == nullptr)
    Log::Warning("Plasma on " + entity().name() + ": no LineRenderer on its entity; the beam is not drawn");
  if (plasma == nullptr) Log::Warning("Plasma on " + entity().name() + ": the plasma part is not set; it never fires");
  if (gunPoint == nullptr)
    Log::Warning("Plasma on " + entity().name() + ": no gun point is set; the beam is not drawn");
}

void Plasma::Update() {
  target = GetClosestEnemy();
  AttackRoutine();  // readiness from the part's last turn
  PlasmaRotation();
  DrawRaycast();
}

void Plasma::PlasmaRotation() {
  if (plasma == nullptr) return;
  Node& part = plasma->node();
  const Quat current = part.localRotation();
  Quat goal = Quat::identity();  // no target: back to world +z, readiness kept
  if (target != nullptr) {
    const Vec3 d = target->node().position() - part.position();
    // A direction of almost no length gives no usable heading, so the turn and the readiness are
    // left as they were. The limit is compared with a squared length, about 0.00001 units of
    // distance.
    if (d.sqrMagnitude() < kZeroDirectionSquared) {
      goal = current;  // the target stands on the part: keep aiming where it aims
    } else {
      goal = Quat::LookRotation(d, Vec3::up());
      // Measured against the rotation before this frame's turn.
      _rotationIsReady = WithinReadyAngle(goal, current);
    }
  }
  // The step is a share of the angle left: speed 5 and a frame of 0.02 s cover a tenth of it, so
  // the turn slows near the goal.
  part.SetLocalRotation(Quat::Slerp(current, goal, rotationSpeed * Time::deltaTime()));
}

void Plasma::DrawRaycast() {
  if (beamLine == nullptr) return;
  if (!ConvoyMayFire() || plasma == nullptr || gunPoint == nullptr) {
    beamLine->Hide();
    return;
  }
  const Vec3 from = gunPoint->position();
  if (!Physics::Raycast(from, plasma->node().forward(), attackRange, targetLayer, hit)) {
    beamLine->Hide();
    return;
  }
  beamLine->SetPointCount(2);
  beamLine->SetPoint(0, from);
  beamLine->SetPoint(1, hit.point);
  beamLine->Show();
}

}  // namespace Vantor::WeaponSystem
