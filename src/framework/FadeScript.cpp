#include "framework/FadeScript.h"

#include "framework/SA.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiImage.h"

namespace StandardAssets {

namespace {

float FadeTime() { return SA::Settings != nullptr ? SA::Settings->otherSettings.fadeTime : SettingsData::OtherSettings{}.fadeTime; }

}  // namespace

void FadeScript::Awake() {
  fadeScript.Set(*this);
  image = Get<UiImage>();
  StartFade(false, nullptr);
}

void FadeScript::StartFade(bool fadeToBlack, std::function<void()> action) {
  FadeScript* fade = fadeScript.get();
  if (fade == nullptr || fade->image == nullptr) {
    // A scene set-up fault: the scene needs one overlay with an image. Carry on
    // without the fade rather than stop the game.
    Log::Error("FadeScript: no fade overlay with an image in this scene; add one to every scene that changes scenes");
    if (action) action();
    return;
  }
  fade->Init(fadeToBlack);
  fade->action = std::move(action);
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
