/*
 * Runs a colour fade on the entity's image, restarted by each enable. Awake must read the image's
 * colour before OnEnable overwrites it, since that colour is the fade's goal. LateUpdate then
 * blends by elapsed time until _animate drops.
 */
#include "ui/ImageFadeIn.h"

#include "framework/SA.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiImage.h"

using StandardAssets::SA;

namespace {

// Read on every frame of a fade, so a changed setting applies at once.
float FadeInTime() {
  return SA::Settings != nullptr ? SA::Settings->otherSettings.imageFadeInTime
                                 : StandardAssets::SettingsData::OtherSettings{}.imageFadeInTime;
}

}  // namespace

void ImageFadeIn::Awake() {
  _image = Get<UiImage>();
  if (_image == nullptr) {
    Log::Warning("ImageFadeIn: " + entity().name() + " has no image to fade in");
    return;
  }
  _imageColor = _image->color;
  _startColor = Rgba(0.0f, 0.0f, 0.0f, 0.0f);
}

void ImageFadeIn::OnEnable() {
  if (_image == nullptr) return;
  _image->color = _startColor;
  _animate = true;
}

void ImageFadeIn::LateUpdate() {
  if (!_animate || _image == nullptr) return;
  _time += Time::unscaledDeltaTime();
  const float fadeTime = FadeInTime();
  // With a fade time of 0.5, 0.125 s gives f = 0.25; a time of zero or less shows the full colour
  // at once, without dividing.
  const float f = fadeTime > 0.0f ? Mathf::Clamp01(_time / fadeTime) : 1.0f;
  _image->color = _startColor + (_imageColor - _startColor) * f;
  if (_time > fadeTime) _animate = false;
}

void ImageFadeIn::OnDisable() {
  if (_image == nullptr) return;
  _image->color = _startColor;
  _time = 0.0f;
}
