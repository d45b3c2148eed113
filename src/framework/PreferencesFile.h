#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Preferences.h"

namespace StandardAssets {

// The player's switches as their file in the data directory holds them: one
// line per switch, "name=on" or "name=off", every switch once, in any order:
//   sound=on
//   music=off
//   haptics=on
// Blank lines, spaces around the parts and Windows line ends are let through.
class PreferencesFile {
 public:
  static constexpr const char* kFileName = "settings.cfg";
  // Three short lines; a file many times that size is not this one.
  static constexpr std::size_t kReadLimit = 1024;

  static std::string Encode(const Preferences::Values& values);
  // Fills values from the file's text; on failure returns why, in a few words
  // ("line 2: expected on or off after music="), and leaves values untouched.
  static std::optional<std::string> Decode(std::string_view text, Preferences::Values& values);

  // The switches the file at path holds. Missing: the defaults, silently.
  // Anything else that cannot be used (not a regular file, too large, damaged,
  // another program's file): the defaults, with one warning naming the file.
  static Preferences::Values Read(const std::string& path);
  // Replaces the file whole (a crash leaves the old one or the new one). False
  // with a one-line reason in *error (if given) when it could not be written.
  static bool Write(const std::string& path, const Preferences::Values& values, std::string* error = nullptr);
};

}  // namespace StandardAssets
