#pragma once

#include "platform/core/Behaviour.h"

class Camera;

// Keeps a fixed horizontal field of view on screens narrower than 9:16 by
// widening the main camera's vertical field of view; on 9:16 and wider screens
// the vertical field of view stays at 60 degrees, unless the horizontal one
// would then pass maxHorizontalFOV: on such wide screens the vertical field of
// view narrows to keep the horizontal one there (a landscape window would
// otherwise see the roadside through a fish-eye).
class FOVScaler : public Behaviour {
 public:
  // When set, the scaler does nothing (there is no virtual camera to fit).
  bool isVirtualCamera = false;
  // When set, the fit is redone every frame (follows a window being resized).
  bool updateInEditor = false;
  // Horizontal field of view to keep, in degrees.
  float defaultFOV = 35.98339f;
  // Widest horizontal field of view, in degrees; 0 sets no bound.
  float maxHorizontalFOV = 0.0f;

  void FixFOVNormalCam();
  void FixFOVVirtualCam() {}

 protected:
  // Looks up the main camera and fits it once.
  void Start() override;
  void Update() override;

 private:
  Camera* cam = nullptr;
  // Width over height from which on the vertical field of view stays fixed (9:16).
  float defaultAspect = 0.5625f;
};
