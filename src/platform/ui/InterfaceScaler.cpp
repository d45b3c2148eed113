/*
 * Turns a screen size in pixels into an interface's scale factor: either the constant, or a factor
 * from the width and height ratios against the reference resolution. Settings are read afresh on
 * each call; only the warned flag persists between calls.
 */
#include "platform/ui/InterfaceScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/InterfaceRoot.h"

InterfaceScaler::InterfaceScaler() { InterfaceRoot::MarkStructureChanged(); }
InterfaceScaler::~InterfaceScaler() { InterfaceRoot::MarkStructureChanged(); }

float InterfaceScaler::ScaleFactorFor(Vec2 screen) const {
  auto fallback = [this](const char* what) {
    if (!warned_) Log::Warning(std::string("InterfaceScaler on ") + entity().name() + ": " + what + "; using 1");
    warned_ = true;
    return 1.0f;
  };
  if (scaleMode == ScaleMode::ConstantPixelSize)
    return scaleFactor > 0.0f && std::isfinite(scaleFactor) ? scaleFactor : fallback("scale factor is not positive");
  // The comparisons are negated so that a NaN size takes the fallback too.
  if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) || !(screen.x > 0.0f && screen.y > 0.0f))
    return fallback("reference resolution or screen size is not positive");

  float w = screen.x / referenceResolution.x;
  float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(w, h);
    case ScreenMatchMode::Shrink:
      return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float match = std::isfinite(matchWidthOrHeight) ? Mathf::Clamp01(matchWidthOrHeight) : 0.0f;
  // The ends are the plain ratios; exp2(log2(x)) would only round them.
  if (match == 0.0f) return w;
  if (match == 1.0f) return h;
  // Blending logarithms lets opposite ratios cancel: w 2 and h 0.5 at match 0.5 give logs 1 and
  // -1, mean 0, factor 1, where a plain average gives 1.25.
  float logMean = Mathf::LerpUnclamped(std::log2(w), std::log2(h), match);
  return std::exp2(logMean);
}
