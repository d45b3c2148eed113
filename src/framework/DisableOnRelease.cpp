#include "framework/DisableOnRelease.h"

#include "framework/SA.h"
#include "platform/core/Entity.h"

namespace StandardAssets {

void DisableOnRelease::Awake() {
  if (SA::Settings != nullptr &&
      SA::Settings->releaseSettings.buildType == SettingsData::ReleaseSettings::BuildType::release)
    entity().SetActive(false);
}

}  // namespace StandardAssets
