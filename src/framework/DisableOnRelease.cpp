/*
 * Switches its entity off at creation in release builds, and offers the same build test to other
 * code.
 */
#include "framework/DisableOnRelease.h"

#include "framework/SA.h"
#include "platform/core/Entity.h"

namespace StandardAssets {

bool DisableOnRelease::IsReleaseBuild() {
  // The null check must come first.
  return SA::Settings != nullptr &&
         SA::Settings->releaseSettings.buildType == SettingsData::ReleaseSettings::BuildType::release;
}

void DisableOnRelease::Awake() {
  if (IsReleaseBuild()) entity().SetActive(false);
}

}  // namespace StandardAssets
