#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

// Sits next to an InterfaceRoot drawn on the screen and decides how many screen
// pixels one interface unit takes (the root's scale factor).
//
// ScaleWithScreenSize scales a layout made for referenceResolution:
//   MatchWidthOrHeight  2 ^ lerp(log2(width / ref.x), log2(height / ref.y), match):
//                       match 0 follows the width, 1 the height, between them a
//                       weighted geometric mean. 720 x 1280 reference: 1080 x 1920
//                       at match 0 gives 1.5, 1536 x 2048 at match 1 gives 1.6.
//   Expand              the smaller of the two ratios (everything stays visible).
//   Shrink              the larger of the two ratios (the screen is filled).
// ConstantPixelSize uses scaleFactor as it is.
class InterfaceScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  InterfaceScaler();
  ~InterfaceScaler() override;

  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vec2 referenceResolution{720.0f, 1280.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height; clamped to 0..1.
  float matchWidthOrHeight = 0.0f;

  // The factor for a screen of that size in pixels. A reference resolution or
  // constant factor that is not positive logs once and gives 1.
  float ScaleFactorFor(Vec2 screen) const;

 private:
  mutable bool warned_ = false;
};
