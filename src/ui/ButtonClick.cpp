#include "ui/ButtonClick.h"

#include "framework/SA.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

using StandardAssets::SA;

void ButtonClick::Start() { tr = &node(); }

void ButtonClick::OnPointerDown(const PointerEventData&) {
  if (tr == nullptr) tr = &node();
  if (!firstDown) {
    currentScale = tr->localScale();
    firstDown = true;
  }
  startAnimate = true;
  animateUp = false;
  if (callOnHold) CallFunction();
}

void ButtonClick::OnPointerUp(const PointerEventData&) { animateUp = true; }

void ButtonClick::OnPointerClick(const PointerEventData&) {
  if (callOnHold) return;
  CallFunction();
}

void ButtonClick::CallFunction() {
  if (singleClick && clickedOnce_) return;
  if (singleClick) clickedOnce_ = true;
  onClick.Invoke();
  SA::PlayHaptic(SA::HapticTypes::LightImpact);
}

void ButtonClick::LateUpdate() {
  if (!startAnimate || tr == nullptr) return;
  Vec3 target = animateUp ? currentScale : currentScale * 0.875f;
  tr->SetLocalScale(Vec3::MoveTowards(tr->localScale(), target, 3.0f * Time::unscaledDeltaTime()));
  if (animateUp && (tr->localScale() - currentScale).sqrMagnitude() < 1e-10f) {
    startAnimate = false;
    animateUp = false;
  }
}
