#pragma once

#include "platform/math/Rect.h"

// The screen (the window's drawable area, or the headless frame) in pixels,
// origin bottom-left, of the current engine: each engine starts with the
// portrait reference size (720 x 1280, 96 dpi). The app sets it from the window
// once its engine exists; tests set it directly.
class Screen {
 public:
  static int width();
  static int height();
  // The part of the screen clear of notches and rounded corners (the whole
  // screen on a desktop unless set otherwise).
  static Rect safeArea();
  static float dpi();

  // Resets the safe area to the whole screen.
  static void SetSize(int width, int height);
  static void SetSafeArea(Rect area);
  static void SetDpi(float dpi);
};
