#include "app/ResourceDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

// Set by CMakeLists.txt on this library; a build configured some other way
// still finds an installed copy and its own folder.
#ifndef IRONROAD_INSTALLED_RESOURCES
#define IRONROAD_INSTALLED_RESOURCES "../share/ironroad/resources"
#endif
#ifndef IRONROAD_BUILD_DIR
#define IRONROAD_BUILD_DIR ""
#endif
#ifndef IRONROAD_SOURCE_RESOURCES
#define IRONROAD_SOURCE_RESOURCES ""
#endif

namespace {

constexpr const char* kMarkerFile = "SettingsData.json";

// An absolute path with symlinks resolved as far as it exists and no trailing
// separator, so two spellings of one directory compare equal.
fs::path Clean(const fs::path& p) {
  std::error_code ec;
  fs::path clean = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) clean = fs::absolute(p, ec).lexically_normal();
  if (!clean.has_filename() && clean != clean.root_path()) clean = clean.parent_path();
  return clean;
}

bool Inside(const fs::path& path, const fs::path& directory) {
  const fs::path relative = Clean(path).lexically_relative(Clean(directory));
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

ResourceDirectory::Layout ResourceDirectory::Built() {
  return {IRONROAD_INSTALLED_RESOURCES, IRONROAD_BUILD_DIR, IRONROAD_SOURCE_RESOURCES};
}

bool ResourceDirectory::Holds(const std::string& directory) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(directory) / kMarkerFile, ec);
}

ResourceDirectory::Result ResourceDirectory::Find(const std::string& requested, const std::string& executable,
                                                  const Layout& layout) {
  Result r;
  if (!requested.empty()) {
    r.requested = true;
    r.lookedIn.push_back(requested);
    if (Holds(requested)) r.directory = requested;
    return r;
  }

  std::error_code ec;
  const fs::path folder = fs::absolute(fs::path(executable), ec).parent_path();
  std::vector<fs::path> candidates = {folder / "resources"};
  if (!layout.installed.empty()) candidates.push_back(folder / layout.installed);
  // The checkout is only for the executable the build made, where it was made.
  if (!layout.buildDirectory.empty() && !layout.sourceResources.empty() && Inside(folder, layout.buildDirectory))
    candidates.push_back(layout.sourceResources);

  for (const fs::path& c : candidates) {
    const std::string shown = c.lexically_normal().string();
    r.lookedIn.push_back(shown);
    if (Holds(shown)) {
      r.directory = shown;
      break;
    }
  }
  return r;
}

std::string ResourceDirectory::Result::Describe() const {
  if (requested)
    return "--resources " + lookedIn.front() + " holds no " + kMarkerFile +
           ": point --resources DIR at the folder with the game's data";
  std::string places;
  for (const std::string& p : lookedIn) places += (places.empty() ? "" : ", ") + p;
  return std::string("found no game data (") + kMarkerFile + "): looked in " + places +
         "; run with --resources DIR to read it from elsewhere";
}

std::string ResourceDirectory::Executable(const char* argv0) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();

  const std::string_view name = argv0 != nullptr ? argv0 : "";
  if (name.empty()) return {};
  if (name.find('/') == std::string_view::npos) {
    // Started by name: the shell found it on PATH, and so do we.
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (!dirs.empty()) {
      const size_t colon = dirs.find(':');
      const std::string_view dir = dirs.substr(0, colon);
      dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
      const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
      if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return Clean(candidate).string();
    }
  }
  return Clean(fs::path(name)).string();
}
