/*
 * Flies one icon along a randomly bent path, shrinking it on the way, then hides it and raises the
 * hook. StartMove sets up the flight, and Move must then be called once a frame until `active`
 * turns false.
 */
#include "garage/UIMover.h"

#include "geometry/CurveManager.h"
#include "platform/core/EventHook.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

void UIMover::Init() { tr = &node(); }

void UIMover::StartMove(Vec3 from, Vec3 to, float seconds, EventHook* reached) {
  if (tr == nullptr) Init();
  entity().SetActive(true);
  tr->SetLocalPosition(from);
  t = 0.0f;
  start = from;
  end = to;
  duration = seconds;
  onReached = reached;
  // BendPoint reads start and end, so both must be set first.
  mid = BendPoint();
  active = true;
}

// The bend lies within the first half of the way, shifted sideways. Without a direction the shift
// is zero and the bend falls on the start.
Vec3 UIMover::BendPoint() const {
  const Vec3 way = end - start;
  const Vec3 dir = way.magnitude() > 1e-5f ? way.normalized() : Vec3::zero();
  const float along = Random::Range(0.0f, 0.5f);
  const float side = Random::Range(-r, r);
  return start + way * along + Vec3::Cross(dir, Vec3::forward()) * side;
}

void UIMover::Move() {
  if (!active) return;
  // A flight of no length lands on its first frame.
  t = duration > 0.0f ? t + Time::unscaledDeltaTime() / duration : 1.0f;
  tr->SetPosition(CurveManager::Curve(start, mid, end, speedCurve.Evaluate(t)));
  // Shrinks from full to half size, 0.75 at t = 0.5; the clamp stops a last step past 1 from
  // shrinking it further.
  tr->SetLocalScale(Vec3::one() + (Vec3{0.5f, 0.5f, 0.5f} - Vec3::one()) * Mathf::Clamp01(t));
  if (t >= 1.0f) {
    // The flight is closed before the hook is raised, since the hook may relaunch this same icon
    // and later clearing would cancel that flight.
    active = false;
    entity().SetActive(false);
    if (onReached != nullptr) onReached->Invoke();
  }
}
