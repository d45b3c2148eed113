#include "framework/FadeScript.h"

#include <cstdio>
#include <cstdlib>

#include "framework/SA.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiImage.h"

namespace StandardAssets {

namespace {

float FadeTime() { return SA::Settings != nullptr ? SA::Settings->otherSettings.fadeTime : SettingsData::OtherSettings{}.fadeTime; }

}  // namespace

void FadeScript::Awake() {
  fadeScript.SetNewest(*this);
  image = Get<UiImage>();
  StartFade(false, nullptr);
}

void FadeScript::StartFade(bool fadeToBlack, std::function<void()> action) {
  // Both are faults of the scene set-up, not of the run: the process stops with
  // a message that names the fix (no overlay alive stops in fadeScript's ->).
  FadeScript& fade = *fadeScript;
  if (fade.image == nullptr) {
    std::fprintf(stderr, "ironroad: the fade overlay on %s has no UiImage; put the FadeScript on a full-screen image\n",
                 fade.entity().name().c_str());
    std::abort();
  }
  fade.Init(fadeToBlack);
  fade.action = std::move(action);
}

void FadeScript::Init(bool fadeToBlack) {
  colorFrom = Rgba(0, 0, 0, fadeToBlack ? 0.0f : 1.0f);
  colorTo = Rgba(0, 0, 0, fadeToBlack ? 1.0f : 0.0f);
  image->color = colorFrom;
  time = 0.0f;
  animate = true;
  image->pointerTarget = true;
}

void FadeScript::LateUpdate() {
  if (!animate) return;
  time += Time::unscaledDeltaTime();
  const float fadeTime = FadeTime();
  float p = fadeTime > 0.0f ? Mathf::Clamp01(time / fadeTime) : 1.0f;
  image->color = colorFrom + (colorTo - colorFrom) * p;
  if (time >= fadeTime) Finish();
}

void FadeScript::Finish() {
  time = 0.0f;
  animate = false;
  image->pointerTarget = false;
  if (action) {
    // A new fade started by the callback keeps its own callback.
    std::function<void()> run = std::move(action);
    action = nullptr;
    run();
  }
}

}  // namespace StandardAssets
