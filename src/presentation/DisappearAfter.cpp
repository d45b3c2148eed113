/*
 * Run lets one run through at a time and hands it to a routine, which waits, optionally shrinks
 * the pivot over several frames and then switches the entity off. The flags running_ and setUp_
 * record how far the run has got, so that OnDisable knows what to undo when the run is cut short.
 * Finish clears both before the routine's own switch-off, which leaves OnDisable nothing to do
 * after a completed run.
 */
#include "presentation/DisappearAfter.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/effects/LegacyAnimation.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsBody.h"

void DisappearAfter::OnEnable() {
  tr = &node();
  rb = Get<PhysicsBody>();
  anim = Get<LegacyAnimation>();
  if (runWhenEnabled) Run(delay, shrink, shrinkTime, hasRagdoll);
}

void DisappearAfter::Run(float delaySeconds, bool shrinkFirst, float shrinkSeconds, bool disableRagdoll) {
  // A switched-off object runs no routine: it starts when it is switched on.
  if (running_ || !isActiveAndEnabled()) return;
  if (tr == nullptr) tr = &node();
  running_ = true;
  StartRoutine(RunRoutine(delaySeconds, shrinkFirst, shrinkSeconds, disableRagdoll));
}

Routine DisappearAfter::RunRoutine(float delaySeconds, bool shrinkFirst, float shrinkSeconds, bool disableRagdoll) {
  co_await WaitSeconds{delaySeconds};
  if (shrinkFirst) {
    t = shrinkSeconds;
    e = 0.0f;
    startScale = Pivot().localScale();
    setUp_ = true;
    if (rb != nullptr) rb->SetKinematic(true);
    if (anim != nullptr) anim->SetEnabled(false);
    if (disableRagdoll) {
      bodies_.clear();
      entity().GetAllInChildren(bodies_);
      for (PhysicsBody* body : bodies_) body->SetKinematic(false);
    }
    while (t > e) {
      // With t = 0.25 and e = 0.1 the progress is 0.4, so the pivot stands at 60 % of startScale.
      // A shrink time of zero or less never enters the loop, so e / t cannot divide by zero.
      Pivot().SetLocalScale(startScale + (Vec3::zero() - startScale) * Mathf::Clamp01(e / t));
      e += Time::deltaTime();
      co_await NextFrame{};
    }
  }
  // Switching off stops this routine, so the run is wound up first.
  Finish();
  entity().SetActive(false);
}

void DisappearAfter::Finish() {
  running_ = false;
  if (rb != nullptr) rb->SetKinematic(false);
  if (anim != nullptr) anim->SetEnabled(true);
  setUp_ = false;
}

void DisappearAfter::OnDisable() {
  if (running_) {
    // During the wait the body and the animation are still untouched, so clearing the flag is
    // enough for a later Run to be accepted.
    if (setUp_)
      Finish();
    else
      running_ = false;
  }
}
