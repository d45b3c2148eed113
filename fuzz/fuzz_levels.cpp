// The level files: Levels/Levels.json (the count and the tutorial levels), then
// Levels/Level 1.json, Level 2.json …, each an entity tree with its director, with the
// checks made before a level is registered or refused.

#include "InputFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFiles files;
  const auto parts = InputFiles::Split(data, size, 8);
  for (std::size_t i = 0; i < parts.size(); ++i)
    files.Put(i == 0 ? std::string("Levels/Levels.json") : "Levels/Level " + std::to_string(i) + ".json", parts[i]);
  files.Load();
  return 0;
}
