#pragma once

#include <cstddef>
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
// file is removed, and the error says which step failed. A Replace killed
// part-way leaves its temporary file behind; the next Replace of the same target
// (or RemoveStaleTemporaries at start-up) clears such leftovers.
//
// Reads take only regular files of a bounded size: whatever sits at the path (a
// FIFO, a device, a directory, a link to one of them) is refused with a reason,
// without blocking and without reading it.
class AtomicFile {
 public:
  // The largest file a read takes in. A save is a few hundred bytes; this is
  // generous and still keeps a wrong file from filling the memory.
  static constexpr std::size_t kReadLimit = 16 * 1024 * 1024;

  enum class ReadStatus { read, missing, unreadable };
  struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::vector<uint8_t> bytes;  // the whole file, when read
    std::string error;           // why not, in a few words without the path, when unreadable
  };

  // True on success; otherwise false with a one-line reason in *error (if given).
  static bool Replace(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
  static bool Replace(const std::string& path, std::string_view text, std::string* error = nullptr);

  // Reads a whole regular file of at most `limit` bytes. A symbolic link to a
  // regular file is followed; nothing at the path is `missing`; anything else
  // (another kind of file, a link to one or to nothing, too large, a failed open
  // or read) is `unreadable` with the reason.
  static ReadResult ReadFile(const std::string& path, std::size_t limit = kReadLimit);
  // The same read: the whole file, or nothing with "path: reason" in *error (if given).
  static std::optional<std::vector<uint8_t>> Read(const std::string& path, std::string* error = nullptr);
  // A regular file (or a link to one) is at the path.
  static bool Exists(const std::string& path);

  // The prefix of the temporary files Replace makes next to a target named
  // `fileName` (".save.data.tmp-" for "save.data"); six letters or digits follow it.
  static std::string TemporaryPrefix(const std::string& fileName);
  // Removes the temporary files of `path` that interrupted Replace calls left in
  // its directory: regular files named TemporaryPrefix plus six letters or
  // digits that no Replace running at the moment holds. Nothing else is touched.
  // Returns how many were removed.
  static int RemoveStaleTemporaries(const std::string& path);
};
