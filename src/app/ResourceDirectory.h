#pragma once

#include <string>
#include <vector>

// Finds the game's data: the directory that holds SettingsData.json. Without
// --resources the game looks, in this order,
//   1. next to the executable:       <exe dir>/resources
//   2. where `cmake --install` puts it: <exe dir>/../share/ironroad/resources
//   3. the source tree it was built from, but only for an executable that still
//      lives in its build directory; a copy taken elsewhere never falls back on
//      the developer's checkout.
// --resources DIR replaces all three. Finding nothing is an error the app
// reports and exits on: the game never plays on built-in defaults because a
// folder was missing.
class ResourceDirectory {
 public:
  // Where this build put things, besides the executable's own folder.
  struct Layout {
    std::string installed;        // relative to the executable's folder
    std::string buildDirectory;   // empty: no source tree to fall back on
    std::string sourceResources;  // the source tree's resources directory
  };

  struct Result {
    std::string directory;              // the one found; empty when none was
    std::vector<std::string> lookedIn;  // every directory checked, in order
    bool requested = false;             // --resources named the only place to look
    bool found() const { return !directory.empty(); }
    // The one-line message for a failed search: each place looked in and how
    // to point elsewhere.
    std::string Describe() const;
  };

  // requested: the --resources value (empty: search). executable: the running
  // program's path, as Executable() gives it.
  static Result Find(const std::string& requested, const std::string& executable, const Layout& layout);
  static Result Find(const std::string& requested, const std::string& executable) {
    return Find(requested, executable, Built());
  }

  // This build's layout, fixed when it was configured.
  static Layout Built();

  // The running program's file: the kernel's answer where there is one, else
  // argv0 as a path or looked up on PATH.
  static std::string Executable(const char* argv0);

  // Whether `directory` holds the game's data.
  static bool Holds(const std::string& directory);
};
