#include "ui/GetCurrentLevel.h"

#include <string>

#include "framework/SA.h"
#include "platform/ui/TextLabel.h"

using StandardAssets::SA;
using StandardAssets::SettingsData;

void GetCurrentLevel::Start() {
  text = Get<TextLabel>();
  GetTextType();
}

void GetCurrentLevel::GetTextType() {
  if (text == nullptr) return;
  static const SettingsData::UISettings defaults;
  const SettingsData::UISettings& ui = SA::Settings != nullptr ? SA::Settings->uiSettings : defaults;
  int n = SA::GetLevel() + (textType == TextType::levelCompleted ? 0 : 1);
  std::string s = " " + std::to_string(n);
  switch (textType) {
    case TextType::level: text->SetText(ui.levelText + s); break;
    case TextType::levelCompleted: text->SetText(ui.levelText + s + " " + ui.levelCompletedText); break;
    case TextType::levelFailed: text->SetText(ui.levelText + s + " " + ui.levelFailedText); break;
  }
}
