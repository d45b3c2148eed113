/*
 * Drives the loading bar and holds the loading scene until the bar is full: Start takes a load
 * operation, Now reads the style and type from the settings 0.1 s later, and LateUpdate fills the
 * bar until Finish gives the operation back.
 */
#include "framework/LoadFillBar.h"

#include "framework/LoadScript.h"
#include "framework/SA.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiImage.h"

namespace StandardAssets {

namespace {

// The clamp yields exactly 1, which the full-bar tests in LateUpdate compare against: t = 1 gives
// 0.5, t = 1.26 gives about 1.0002, cut to 1.
float Curve(float t) { return Mathf::Clamp01(0.5f * t * t * t); }

}  // namespace

void LoadFillBar::Awake() {
  loadFillBar.Set(*this);
  if (fillImage == nullptr) {
    Log::Error("SA: Set fillImage in Load Scene.");
    SetEnabled(false);
    return;
  }
  fillImage->SetFillAmount(0.0f);
}

void LoadFillBar::Start() {
  LoadScript::AddLoadOperation(true, "Fill Bar");
  StartRoutine(SA::Timer(0.1f, [this] { Now(); }));
}

void LoadFillBar::Now() {
  const auto& load = SA::Settings->loadSettings;
  if (load.loadingStyle == SettingsData::LoadSettings::LoadingStyle::black) {
    Finish();
    return;
  }
  loadType = load.loadingType;
  startFill = true;
}

void LoadFillBar::LateUpdate() {
  if (!startFill) return;
  using LoadingType = SettingsData::LoadSettings::LoadingType;
  const float progress = LoadScript::GetLoadProgress();
  if (loadType == LoadingType::directly) {
    time += Time::unscaledDeltaTime();
    fillImage->SetFillAmount(Curve(time) * progress);
    if (fillImage->fillAmount() == 1.0f) Finish();
  }
  // The clock stands still until the background load reports 1, so the bar begins to fill only
  // then.
  if (loadType == LoadingType::async && progress == 1.0f) {
    time += Time::unscaledDeltaTime();
    fillImage->SetFillAmount(Curve(time) * progress);
    if (fillImage->fillAmount() == 1.0f) {
      Log::Info("LoadBarFinished()");
      Finish();
    }
  }
}

void LoadFillBar::Finish() {
  if (onetime) return;
  // Cleared before the release below, which can raise loadEnd within the same call.
  startFill = false;
  LoadScript::AddLoadOperation(false, "Fill Bar");
  SetEnabled(false);
}

}  // namespace StandardAssets
