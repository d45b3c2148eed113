// The scene files, scenes/Boot.json and scenes/Game.json, with templates their
// entities may name: templates/A.json, B.json … after them.

#include "InputFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFiles files;
  const auto parts = InputFiles::Split(data, size, 8);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i < 2)
      files.Put(i == 0 ? "scenes/Boot.json" : "scenes/Game.json", parts[i]);
    else
      files.Put("templates/" + std::string(1, static_cast<char>('A' + i - 2)) + ".json", parts[i]);
  }
  files.Load();
  return 0;
}
