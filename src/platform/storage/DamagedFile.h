#pragma once

#include <string>

// Moves a file that could not be used out of the way, so a fresh one can be
// written in its place while the old bytes stay for a look (or a repair).
//
// Up to `keep` of them are kept next to the file, newest first:
//   save.data.unreadable, save.data.unreadable.1, ... save.data.unreadable.<keep-1>.
// Setting one aside moves the ones already there one number up; when all names
// are taken, the oldest (the last number) is replaced.
class DamagedFile {
 public:
  static constexpr int kKeep = 5;

  struct Outcome {
    bool moved = false;
    std::string path;        // the damaged file's own path
    std::string asidePath;   // where it went (or was meant to go)
    std::string replaced;    // the oldest one kept before, now gone to make room; empty if none
    std::string error;       // why it could not be moved, when not moved
    int errorNumber = 0;     // the errno behind `error`
    bool isDirectory = false;  // what stays in place is a directory (a file cannot be written over it)

    // One clause for a log line about the file: "was moved to X", "was moved to
    // X, replacing the oldest one kept (Y)", or "could not be moved to X
    // (reason), it is still P".
    std::string Describe() const;
  };

  // The name of the n-th file set aside for `path` (0 is the newest).
  static std::string AsidePath(const std::string& path, int n);

  // Moves whatever is at `path` (a file of any kind, a link, a directory) to
  // AsidePath(path, 0), after moving the earlier ones one number up.
  static Outcome SetAside(const std::string& path, int keep = kKeep);
};
