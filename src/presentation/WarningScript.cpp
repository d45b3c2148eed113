#include "presentation/WarningScript.h"

#include "platform/core/Log.h"

void WarningScript::Play(float showTime, float delay) {
  if (playing_) return;
  if (image == nullptr) Log::Warning("WarningScript: no warning image is set");
  StartRoutine(PlayRoutine(showTime, delay));
}

Routine WarningScript::PlayRoutine(float showTime, float delay) {
  playing_ = true;
  co_await WaitSeconds{delay};
  if (image != nullptr) image->SetActive(true);
  co_await WaitSeconds{showTime};
  if (image != nullptr) image->SetActive(false);
  playing_ = false;
}

void WarningScript::OnDisable() {
  if (!playing_) return;
  playing_ = false;
  if (image != nullptr) image->SetActive(false);
}
