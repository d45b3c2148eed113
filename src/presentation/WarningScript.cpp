/*
 * A two-step timer polled by Update: Play sets when the picture appears, and showing it sets when
 * it goes, both through nextAt_.
 */
#include "presentation/WarningScript.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

void WarningScript::Play(float showTime, float delay) {
  if (playing()) return;
  if (image == nullptr) Log::Warning("WarningScript: no warning image is set");
  phase_ = Phase::Pending;
  nextAt_ = Time::time() + delay;
  showTime_ = showTime;
  // Marking the current frame as used holds the first step back until a later frame, even with a
  // delay of zero.
  stepFrame_ = Time::frameCount();
}

void WarningScript::Update() {
  if (phase_ == Phase::Idle || Time::frameCount() <= stepFrame_ || Time::time() < nextAt_) return;
  stepFrame_ = Time::frameCount();
  if (phase_ == Phase::Pending) {
    if (image != nullptr) image->SetActive(true);
    phase_ = Phase::Showing;
    nextAt_ = Time::time() + showTime_;
  } else {
    if (image != nullptr) image->SetActive(false);
    phase_ = Phase::Idle;
  }
}

void WarningScript::OnDisable() {
  if (!playing()) return;
  phase_ = Phase::Idle;
  if (image != nullptr) image->SetActive(false);
}
