#pragma once

#include <string>

#include "framework/Preferences.h"
#include "platform/core/Behaviour.h"

class TextLabel;

// One of the player's switches on a button of the settings panel. A click
// flips it, applies it at once and keeps it in the file beside the save
// (Preferences); the label shows the switch and its state: "SOUND: ON",
// "MUSIC: OFF", "VIBRATION: ON".
//
// The click comes from the ButtonClick on the same entity, so the button's
// rules hold (nothing while a token is dragged; a single-click button flips
// once). Without one it logs a line and only shows its state; without a label
// it logs a line and works unseen.
class SettingsToggle : public Behaviour {
 public:
  using Setting = StandardAssets::Preferences::Switch;
  Setting setting = Setting::sound;
  // Where the state shows; left empty, the TextLabel of the child "Label".
  TextLabel* label = nullptr;

  // The label's text for a switch in a state.
  static std::string Caption(Setting s, bool on);
  // Flips the switch and shows its new state.
  void Toggle();

 protected:
  // Finds the label if none was given and listens to the entity's ButtonClick
  // (added before this, or both from data).
  void Awake() override;
  // The switch's state as it is now, whenever the button shows.
  void OnEnable() override { ShowState(); }

 private:
  StandardAssets::Preferences& Preferences() const;
  void ShowState();
};
