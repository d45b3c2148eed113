#pragma once

#include "platform/core/Behaviour.h"

namespace StandardAssets {

// On a full-screen image of the boot scene: shows the loading colour when the
// settings ask for a black loading screen, and stays hidden otherwise. Applied
// at creation, before the first frame and on the first frame, then it disables itself.
class LoadBlackImage : public Behaviour {
 protected:
  void Awake() override { Apply(); }
  void Start() override { Apply(); }
  void Update() override;

 private:
  void Apply();
};

}  // namespace StandardAssets
