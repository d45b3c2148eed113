/*
 * Flash shows the image and arms the fade, LateUpdate ages it, and End hides the image again,
 * whether the time ran out or the component was disabled midway.
 */
#include "presentation/ScreenFlash.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiImage.h"

void ScreenFlash::Flash() {
  if (image == nullptr) {
    Log::Warning("ScreenFlash: " + entity().name() + " has no image to flash");
    return;
  }
  image->entity().SetActive(true);
  SetAlpha(peakAlpha);
  flashing_ = true;
  elapsed_ = 0.0f;
}

void ScreenFlash::LateUpdate() {
  if (!flashing_) return;
  elapsed_ += Time::unscaledDeltaTime();
  // This comes before the division below, so a fadeSeconds of zero ends the flash here.
  if (elapsed_ >= fadeSeconds) {
    End();
    return;
  }
  // Quick to dim, slow to clear: the flash reads as a hit, not a fade.
  const float left = 1.0f - Mathf::Clamp01(elapsed_ / fadeSeconds);
  // Halfway through, left is 0.5, so a peak of 0.55 is down to about 0.14 rather than 0.28.
  SetAlpha(peakAlpha * left * left);
}

void ScreenFlash::OnDisable() {
  if (flashing_) End();
}

void ScreenFlash::SetAlpha(float alpha) {
  if (image != nullptr) image->color.a = alpha;
}

void ScreenFlash::End() {
  flashing_ = false;
  SetAlpha(0.0f);
  if (image != nullptr) image->entity().SetActive(false);
}
