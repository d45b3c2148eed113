/*
 * OnEnable and StartPopup choose the curve, put t at one end and apply that scale at once;
 * LateUpdate then moves t until it reaches the other end. The scale is computed from currentScale
 * rather than from the node's present scale, so repeated or interrupted pops do not add up.
 */
#include "ui/AnimationPopup.h"

#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace {

// (0, 0), (0.5, 1.1), (1, 1) with flat tangents: the top of the overshoot sits
// on the middle key.
constexpr KeyCurve::Key kBuiltIn[] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};

// Exact float comparison is enough here, because SetCurve fills the curve from these same
// constants.
bool IsBuiltIn(const KeyCurve& curve) {
  const std::vector<KeyCurve::Key>& keys = curve.keys();
  if (keys.size() != std::size(kBuiltIn)) return false;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].time != kBuiltIn[i].time || keys[i].value != kBuiltIn[i].value || keys[i].inTangent != 0.0f ||
        keys[i].outTangent != 0.0f)
      return false;
  return true;
}

}  // namespace

void AnimationPopup::Awake() {
  tr = &node();
  // Must be read before OnEnable applies the curve, whose built-in start value of 0 would
  // otherwise become the rest scale.
  currentScale = tr->localScale();
}

void AnimationPopup::OnEnable() {
  SetCurve();
  reverse = false;
  t = 0.0f;
  startAnimation = true;
  ResetScale();
}

void AnimationPopup::StartPopup(bool reversed) {
  SetCurve();
  reverse = reversed;
  // SetCurve has to run first, since the length must belong to the curve about to be played.
  t = reversed ? scaleCurve.length() : 0.0f;
  startAnimation = true;
  ResetScale();
}

void AnimationPopup::SetCurve() {
  // Rebuilt only when something else is in it: showing a panel again costs nothing.
  if (ownCurve || IsBuiltIn(scaleCurve)) return;
  scaleCurve = KeyCurve(std::vector<KeyCurve::Key>(std::begin(kBuiltIn), std::end(kBuiltIn)));
}

void AnimationPopup::ResetScale() {
  if (tr != nullptr) tr->SetLocalScale(currentScale * scaleCurve.Evaluate(t));
}

void AnimationPopup::LateUpdate() {
  if (!startAnimation) return;
  t += 4.0f * Time::deltaTime() * (reverse ? -1.0f : 1.0f);
  ResetScale();
  if (reverse ? t <= 0.0f : t >= scaleCurve.length()) startAnimation = false;
}
