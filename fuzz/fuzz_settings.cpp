// The settings assets: SettingsData.json, TextSettingsData.json (the text styles the
// settings name) and ServiceSettings.json, read through their field tables.

#include "InputFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFiles files;
  const auto parts = InputFiles::Split(data, size, 3);
  const char* names[] = {"SettingsData.json", "TextSettingsData.json", "ServiceSettings.json"};
  for (std::size_t i = 0; i < parts.size(); ++i) files.Put(names[i], parts[i]);
  files.Load();
  return 0;
}
