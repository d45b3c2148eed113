/*
 * Keeps an image's fill fraction within 0..1 and cuts its rectangle down to the filled part.
 */
#include "platform/ui/UiImage.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

void UiImage::SetFillAmount(float amount) {
  // NaN is caught first because clamping by comparisons need not remove it.
  if (std::isnan(amount)) {
    Log::Warning("UiImage " + entity().name() + ": fill amount is not a number; using 0");
    amount = 0.0f;
  }
  fillAmount_ = Mathf::Clamp01(amount);
}

Rect UiImage::FilledRect(const Rect& full) const {
  float f = fillAmount_;
  switch (fillDirection) {
    case FillDirection::LeftToRight:
      return {full.x, full.y, full.width * f, full.height};
    case FillDirection::RightToLeft:
      // The right edge stays put: x 0, width 200 at fill 0.25 gives x 150, width 50.
      return {full.xMax() - full.width * f, full.y, full.width * f, full.height};
    case FillDirection::BottomToTop:
      return {full.x, full.y, full.width, full.height * f};
    case FillDirection::TopToBottom:
      return {full.x, full.yMax() - full.height * f, full.width, full.height * f};
    case FillDirection::RadialClockwise:
      break;
  }
  return full;
}
