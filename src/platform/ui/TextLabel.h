#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vec2.h"
#include "platform/ui/UiGraphic.h"

// A text over its rectangle, in one font, size, colour and alignment. Lines
// break only at '\n'. With bestFit on, the size is chosen at each layout as the
// largest from bestFitMinSize to bestFitMaxSize at which the text fits the
// rectangle (the smallest when none fits); fontSize is then not used for drawing.
class TextLabel : public UiGraphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  // Made with room for kReservedLength characters, so that setting a longer
  // word than the string's own inline buffer holds ("FIGHT WITH BOSS!") in the
  // middle of a run does not allocate.
  TextLabel() : UiGraphic(Kind::Text) { text_.reserve(kReservedLength); }
  static constexpr size_t kReservedLength = 31;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);

  // Size in interface units (pixels at scale factor 1).
  int fontSize = 14;
  // A font by name; empty for the renderer's default font.
  std::string font;
  Alignment alignment = Alignment::UpperLeft;
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;

  // The size best fit chose for the current text, font and rectangle (worked
  // out now if the layout has not yet done it); fontSize while bestFit is off.
  int bestFitSize() const;
  // The size the text is drawn at.
  int drawnFontSize() const { return bestFit ? bestFitSize() : fontSize; }

 private:
  friend class InterfaceRoot;

  // Chooses the best-fit size for a rectangle of that size, unless nothing
  // changed since the last choice.
  void Fit(Vec2 size) const;

  std::string text_;
  uint32_t textVersion_ = 0;
  // What the last best-fit choice was made for.
  mutable int fitSize_ = 0;
  mutable uint32_t fitTextVersion_ = UINT32_MAX;
  mutable Vec2 fitRect_;
  mutable int fitMin_ = 0;
  mutable int fitMax_ = 0;
  mutable std::string fitFont_;
  mutable bool warned_ = false;
};
