#pragma once

#include "platform/core/Behaviour.h"

// Sets the interface root on its entity up for portrait phones: the root is
// drawn for the main camera, and its scaler (if it has one) scales the
// interface with the screen from a 720 x 1280 layout, following the screen
// width on phones of 9:16 and narrower and the screen height on wider screens
// (tablets): a phone shows the layout's whole width, a tablet its whole height.
//
// Applied once at creation, with the main camera and the screen of that
// moment; a later change of the screen is not followed.
class CanvasModifier : public Behaviour {
 public:
  // The world camera of the root, then the scaler (SetCanvasScaling). An entity
  // without an interface root logs one line and is left as it is.
  void Init();
  // Scale with the screen size, match width or height, reference 720 x 1280 and,
  // when there is a main camera, the match for its aspect. Nothing without a scaler.
  void SetCanvasScaling();

  // The match for a camera aspect (width / height): the aspect rounded down to
  // one decimal; above 0.5 it follows the height (1), else the width (0).
  static float MatchFor(float aspect);

 protected:
  void Awake() override { Init(); }

 private:
  bool warned_ = false;
};
