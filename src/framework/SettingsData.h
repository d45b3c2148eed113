#pragma once

#include <string>

#include "platform/math/Rgba.h"

class TextSettingsData;

namespace StandardAssets {

// The settings data asset ("SettingsData" in the resources). A default-made one
// holds the values of a newly created asset; the shipped values come from
// resources/SettingsData.json.
class SettingsData {
 public:
  struct ReleaseSettings {
    enum class BuildType : int32_t { release = 0, development = 1 };
    BuildType buildType = BuildType::development;
    std::string privacyPolicyTitle;
    std::string privacyPolicyURL;
    std::string privacyPolicyDescription;
  };
  struct LoadSettings {
    enum class LoadingType : int32_t { directly = 0, async = 1 };
    enum class LoadingStyle : int32_t { black = 0, loadingScreen = 1 };
    bool loadSaveData = true;
    LoadingType loadingType = LoadingType::directly;
    LoadingStyle loadingStyle = LoadingStyle::black;
    Rgba loadingColor{0, 0, 0, 1};
  };
  struct OtherSettings {
    bool haptics = true;
    float fadeTime = 0.375f;
    float timeDistance = 0.5f;
    float imageFadeInTime = 0.25f;
  };
  struct UISettings {
    TextSettingsData* textStyles = nullptr;  // a data asset of its own, referenced
    std::string levelText = "LEVEL";
    bool includeCurrentLevel = false;
    std::string levelCompletedText = "COMPLETED!";
    std::string levelFailedText = "FAILED!";
  };

  // How the window draws; the app hands it to the window when it opens one.
  struct DisplaySettings {
    enum class Multisampling : int32_t { automatic = 0, on = 1, off = 2 };
    Multisampling multisampling = Multisampling::automatic;
  };

  ReleaseSettings releaseSettings;
  LoadSettings loadSettings;
  OtherSettings otherSettings;
  UISettings uiSettings;
  DisplaySettings displaySettings;
};

}  // namespace StandardAssets
