#include "presentation/PopUpScript.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

void PopUpScript::TakeScales() {
  if (scalesTaken_) return;
  scalesTaken_ = true;
  startScale = node().localScale();
  targetScale = startScale * maxScaleFactor;
}

void PopUpScript::Play() {
  // A hidden object has nothing to show (a coin may land while the counter is hidden).
  if (!isActiveAndEnabled()) return;
  // A Play before the first frame pops around the object's own scale too.
  TakeScales();
  done_ = false;
  isScalingUp_ = true;
  if (!popping_) StartRoutine(popUpRoutine());
}

Routine PopUpScript::popUpRoutine() {
  popping_ = true;
  Node& tr = node();
  while (true) {
    const float f = Mathf::Clamp01(scalingSpeed * Time::deltaTime());
    const Vec3 scale = tr.localScale();
    if (isScalingUp_) {
      const Vec3 next = scale + (targetScale - scale) * f;
      tr.SetLocalScale(next);
      if (Vec3::Distance(next, targetScale) < 0.01f) isScalingUp_ = false;
    } else {
      const Vec3 next = scale + (startScale - scale) * f;
      tr.SetLocalScale(next);
      if (Vec3::Distance(next, startScale) < 0.01f) {
        isScalingUp_ = true;
        done_ = true;
      }
    }
    co_await NextFrame{};
    if (done_) break;
  }
  popping_ = false;
}
