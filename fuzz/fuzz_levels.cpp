// The level files: Levels/Levels.json (the count and the tutorial levels), then
// Levels/Level 1.json, Level 2.json …, each an entity tree with its director, with the
// checks made before a level is registered or refused.

#include "DataDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DataDirectory dir;
  const auto parts = DataDirectory::Split(data, size, 8);
  for (std::size_t i = 0; i < parts.size(); ++i)
    dir.Put(i == 0 ? std::string("Levels/Levels.json") : "Levels/Level " + std::to_string(i) + ".json", parts[i]);
  dir.Load();
  return 0;
}
