#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"
#include "platform/core/SceneSingleton.h"

class Camera;

// A second camera that draws the layers of its culling mask over the main
// picture: it copies the reference camera's field of view, clears only depth
// and draws at depth 3. The level HUD switches its culling mask when a run
// starts.
class UICamera : public Behaviour {
 public:
  static inline SceneSingleton<UICamera> scr;

  // The interface camera.
  Camera* cam = nullptr;
  // The camera whose field of view is copied.
  Camera* refCamera = nullptr;

  // Follows refCam from now on: the interface camera's node becomes its child
  // with no offset, then the reference settings are applied.
  void ChangeReferanceCamera(Camera* refCam);
  void ChangeCulling(LayerBits mask);

 protected:
  void Awake() override { scr.Set(*this); }
  void Start() override { ApplyReference(); }

 private:
  // Field of view from the reference camera, depth-only clearing, depth 3.
  void ApplyReference();
  bool warned_ = false;
};
