// Template files, templates/A.json, B.json …: each read as an entity tree, then the
// checks made before anything is built (a template that makes itself again, one that
// builds too many entities or nests too deep through the templates it names, nodes
// built as a template) and the names resolved.

#include "InputFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFiles files;
  const auto parts = InputFiles::Split(data, size, 8);
  for (std::size_t i = 0; i < parts.size(); ++i)
    files.Put("templates/" + std::string(1, static_cast<char>('A' + i)) + ".json", parts[i]);
  files.Load();
  return 0;
}
