#pragma once

#include <string>

// Reads the game's data files from a resources directory and registers what
// they hold as named resources ("SettingsData", "ServiceSettings", …), as the
// editor's assets would be. A missing optional file leaves its asset out (the
// game then uses its defaults); a malformed one logs one error that names the
// file, the field and what was expected, and is left out as well.
class ResourceLoader {
 public:
  // Registers everything found in `directory`; returns the number of files that
  // were malformed (0 when all was well).
  static int LoadAll(const std::string& directory);
};
