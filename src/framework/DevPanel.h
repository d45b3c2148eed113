#pragma once

#include "platform/core/Behaviour.h"

class UiTextInput;

namespace StandardAssets {

// The developer panel: sets the level in memory from a typed whole number, or
// resets the whole record to the defaults. Neither writes the file.
class DevPanel : public Behaviour {
 public:
  UiTextInput* ipf = nullptr;

  void Call() { ChangeLevel(); }
  void ResetData();

 private:
  // Text that is not a whole number leaves the level unchanged.
  void ChangeLevel();
};

}  // namespace StandardAssets
