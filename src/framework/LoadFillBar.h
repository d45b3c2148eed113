#pragma once

#include "framework/SettingsData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"

class UiImage;

namespace StandardAssets {

// The loading screen's fill bar. It holds one load operation ("Fill Bar") from
// its first frame until the bar is full; it fills along 0.5 t³ (full at about
// 1.26 s) scaled by the scene loader's progress. With the black loading style it
// releases at once.
class LoadFillBar : public Behaviour {
 public:
  static inline SceneSingleton<LoadFillBar> loadFillBar;

  SettingsData::LoadSettings::LoadingType loadType = SettingsData::LoadSettings::LoadingType::directly;
  UiImage* fillImage = nullptr;
  bool startFill = false;
  float time = 0.0f;
  // When set, finishing neither releases the load operation nor disables the bar.
  bool onetime = false;

 protected:
  void Awake() override;
  // Registers the load operation and starts the 0.1 s wait.
  void Start() override;
  // Fills, after every Update.
  void LateUpdate() override;

 private:
  void Now();
  void Finish();
};

}  // namespace StandardAssets
