#pragma once

#include <string>

#include "platform/math/Rect.h"
#include "platform/ui/UiGraphic.h"

// A flat image over its rectangle: a shape in a colour, optionally a named
// picture inside it, filled partway for bars (health bars, the loading bar).
class UiImage : public UiGraphic {
 public:
  enum class Shape { Rectangle, RoundedRectangle, Circle };
  // Which way the filled part grows as fillAmount goes from 0 to 1.
  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom, RadialClockwise };

  UiImage() : UiGraphic(Kind::Image) {}

  Shape shape = Shape::Rectangle;
  // A picture the renderer knows by name (an icon); empty for the plain shape.
  std::string sprite;
  FillDirection fillDirection = FillDirection::LeftToRight;

  // The filled fraction, 0..1 (1: the whole image). Values outside are clamped;
  // a value that is not a number logs one line and gives 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The filled part of a rectangle for the straight fill directions; the whole
  // rectangle for the radial fill, which the renderer cuts as a pie from the top.
  Rect FilledRect(const Rect& full) const;

 private:
  float fillAmount_ = 1.0f;
};
