#pragma once

#include "platform/core/Behaviour.h"

namespace StandardAssets {

// The boot behaviour. The first one to wake, in the boot scene, keeps its
// entity across scene changes and boots the framework; a cold start elsewhere
// is sent to the boot scene, and a copy met after boot removes itself.
class Initialize : public Behaviour {
 protected:
  // Init, then the social SDK and the analytics client are initialised.
  void Awake() override;

 private:
  void Init();
};

}  // namespace StandardAssets
