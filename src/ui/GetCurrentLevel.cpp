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
  // Built by appending: prepending to a temporary trips a false warning in g++ 12 at -O3.
  std::string label = ui.levelText;
  label.append(" ").append(std::to_string(n));
  if (textType == TextType::levelCompleted) label.append(" ").append(ui.levelCompletedText);
  if (textType == TextType::levelFailed) label.append(" ").append(ui.levelFailedText);
  text->SetText(label);
}
