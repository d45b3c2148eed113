// The settings assets: SettingsData.json, TextSettingsData.json (the text styles the
// settings name) and ServiceSettings.json, read through their field tables.

#include "DataDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DataDirectory dir;
  const auto parts = DataDirectory::Split(data, size, 3);
  const char* files[] = {"SettingsData.json", "TextSettingsData.json", "ServiceSettings.json"};
  for (std::size_t i = 0; i < parts.size(); ++i) dir.Put(files[i], parts[i]);
  dir.Load();
  return 0;
}
