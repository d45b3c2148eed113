#pragma once

#include "platform/core/Behaviour.h"

namespace StandardAssets {

// Takes development-only entities out of release builds: at creation it
// deactivates its entity when the settings' build type is release.
//
// The build type is set in the settings data (releaseSettings.buildType); the
// shipped data says release. A development build keeps the developer button
// (and its level panel) and lets the Space key add a free car in the garage.
class DisableOnRelease : public Behaviour {
 public:
  // True when the settings' build type is release. Without settings the
  // build counts as a development one, as a default settings record is.
  static bool IsReleaseBuild();

 protected:
  void Awake() override;
};

}  // namespace StandardAssets
