/*
 * Connects a button to one of the player's preferences and writes the state on a label. Awake
 * finds the label and subscribes to the button's onClick; a click then runs Toggle, which changes
 * the preference and redraws the caption. The toggle holds no on/off copy of its own: the state is
 * read from Preferences each time.
 */
#include "ui/SettingsToggle.h"

#include "platform/core/Log.h"
#include "platform/ui/TextLabel.h"
#include "ui/ButtonClick.h"

std::string SettingsToggle::Caption(Setting s, bool on) {
  const char* name = "";
  switch (s) {
    case Setting::sound: name = "SOUND"; break;
    case Setting::music: name = "MUSIC"; break;
    case Setting::haptics: name = "VIBRATION"; break;
  }
  return std::string(name) + (on ? ": ON" : ": OFF");
}

StandardAssets::Preferences& SettingsToggle::Preferences() const {
  return StandardAssets::Preferences::Of(entity().engine());
}

void SettingsToggle::Awake() {
  // A label assigned beforehand wins; the child is searched for only when none was given.
  if (label == nullptr)
    if (Entity* child = entity().FindChild("Label")) label = child->Get<TextLabel>();
  if (label == nullptr)
    Log::Warning(entity().name() + ": SettingsToggle: expected a label (a TextLabel at its path, or on the child " +
                 "\"Label\"); the switch works without showing its state");
  ButtonClick* button = Get<ButtonClick>();
  if (button == nullptr) {
    Log::Warning(entity().name() + ": SettingsToggle: expected a ButtonClick on the same entity; the " +
                 StandardAssets::Preferences::Name(setting) + " switch is only shown");
    return;
  }
  // The listener lives in the button, on this entity; it finds the toggle when
  // it fires, so a toggle removed on its own leaves nothing dangling.
  Entity* own = &entity();
  button->onClick.AddListener([own] {
    if (SettingsToggle* toggle = own->Get<SettingsToggle>()) toggle->Toggle();
  });
}

// The new value is stored before ShowState, because the caption is built from what Preferences
// reports.
void SettingsToggle::Toggle() {
  StandardAssets::Preferences& preferences = Preferences();
  preferences.Set(setting, !preferences.on(setting));
  ShowState();
}

void SettingsToggle::ShowState() {
  if (label != nullptr) label->SetText(Caption(setting, Preferences().on(setting)));
}
