#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Where the loader's files come from, by their path inside the resources
// ("Levels/Level 2.json"). The game reads a directory on disk (Directory); a
// caller that loads many small sets of files one after another may hold them in
// memory instead (the fuzz targets do, thousands of times a second).
class DataFiles {
 public:
  enum class Found { text, missing, unusable };

  virtual ~DataFiles() = default;

  // The text of a file. A file that is there but cannot be used (a folder, not a
  // regular file, larger than `most` bytes, unreadable) is `unusable` and `why`
  // says what keeps it from being read.
  virtual Found Read(const std::string& relative, uintmax_t most, std::string& text, std::string& why) const = 0;
  // The names of the entries of a folder ("templates"), in any order; none when
  // there is no such folder.
  virtual std::vector<std::string> Names(const std::string& folder) const = 0;

  // The files of a resources directory on disk.
  static std::unique_ptr<DataFiles> Directory(std::filesystem::path root);
};
