/*
 * Copies the loading style and colour from the settings onto the image of the same entity, and
 * changes nothing when either the settings or the image is missing.
 */
#include "framework/LoadBlackImage.h"

#include "framework/SA.h"
#include "platform/ui/UiImage.h"

namespace StandardAssets {

void LoadBlackImage::Apply() {
  if (SA::Settings == nullptr) return;
  UiImage* image = Get<UiImage>();
  if (image == nullptr) return;
  const auto& load = SA::Settings->loadSettings;
  image->SetEnabled(load.loadingStyle == SettingsData::LoadSettings::LoadingStyle::black);
  image->color = load.loadingColor;
}

void LoadBlackImage::Update() {
  Apply();
  SetEnabled(false);
}

}  // namespace StandardAssets
