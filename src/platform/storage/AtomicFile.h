#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whole-file reads and crash-safe whole-file writes.
//
// Replace writes the new bytes to a temporary file in the same directory,
// flushes it to disk, renames it over the target and flushes the directory, so
// after a crash at any point the target holds either the old bytes or the new
// ones, never a mix. On failure the old file is left as it was, the temporary
// file is removed, and the error says which step failed.
class AtomicFile {
 public:
  // True on success; otherwise false with a one-line reason in *error (if given).
  static bool Replace(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
  static bool Replace(const std::string& path, std::string_view text, std::string* error = nullptr);

  // The whole file, or nothing with a one-line reason in *error (if given).
  static std::optional<std::vector<uint8_t>> Read(const std::string& path, std::string* error = nullptr);
  static bool Exists(const std::string& path);

  // The prefix of the temporary files Replace makes next to a target named
  // `fileName` (".save.data.tmp-" for "save.data"), so tools can sweep leftovers.
  static std::string TemporaryPrefix(const std::string& fileName);
};
