#pragma once

#include <optional>
#include <string>
#include <string_view>

// The app's persistent data directory: where the save file and the service
// outboxes live. Chosen once at start-up, in this order:
//   1. a directory handed to the app (--data-dir), as given;
//   2. $XDG_DATA_HOME/ironroad, when XDG_DATA_HOME is set and absolute;
//   3. $HOME/.local/share/ironroad (the account's home when HOME is unset).
// Open creates it (and its parents, owner-only) when missing.
class DataDirectory {
 public:
  // Resolves from the environment and creates the directory. On failure the
  // result is not ok(), error() says why in one line and path() is empty.
  static DataDirectory Open(std::string_view explicitDirectory = {});
  // The choice alone, without touching the disk; empty when nothing fits.
  static std::string Choose(std::string_view explicitDirectory, std::string_view xdgDataHome,
                            std::string_view home);

  // A directory that is already known to exist (tests, tools).
  static DataDirectory At(std::string path);

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

  // path()/name for a plain file name. Names that could leave the directory
  // (empty, ".", "..", or holding a '/' or a NUL) give nothing.
  std::optional<std::string> FilePath(std::string_view name) const;
  static bool IsPlainName(std::string_view name);

 private:
  std::string path_;
  std::string error_;
};
