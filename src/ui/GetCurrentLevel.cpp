#include "ui/GetCurrentLevel.h"

#include <string>

#include "framework/SA.h"
#include "platform/ui/TextLabel.h"
#include "platform/math/Mathf.h"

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
  // The completed label names the level just won (the index has already moved
  // on); the others the level to play. The count stops at the largest int.
  const int level = SA::GetLevel();
  const int n = textType != TextType::levelCompleted ? Mathf::NextSaturated(level) : level;
  // Built by appending: prepending to a temporary trips a false warning in g++ 12 at -O3.
  std::string label = ui.levelText;
  label.append(" ").append(std::to_string(n));
  if (textType == TextType::levelCompleted) label.append(" ").append(ui.levelCompletedText);
  if (textType == TextType::levelFailed) label.append(" ").append(ui.levelFailedText);
  text->SetText(label);
}
