#pragma once

#include "platform/core/Behaviour.h"

namespace StandardAssets {

// Takes development-only entities out of release builds: at creation it
// deactivates its entity when the settings' build type is release.
class DisableOnRelease : public Behaviour {
 protected:
  void Awake() override;
};

}  // namespace StandardAssets
