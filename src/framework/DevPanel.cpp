/*
 * Lets a developer overwrite the level or the whole record in memory.
 */
#include "framework/DevPanel.h"

#include "framework/SA.h"
#include "platform/ui/UiTextInput.h"

namespace StandardAssets {

void DevPanel::ChangeLevel() {
  int level = 0;
  if (ipf != nullptr && ipf->TryGetInt(level)) SA::SaveData->level = level;
}

// Installs a new record object, so pointers into the old one must not be kept.
void DevPanel::ResetData() { SA::SaveData = std::make_unique<StandardAssets::SaveData>(); }

}  // namespace StandardAssets
