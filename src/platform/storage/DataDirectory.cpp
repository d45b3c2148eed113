/*
 * Picks the data directory from an explicit choice, the environment or the password database,
 * creates it, and builds file paths inside it. Open gathers the candidates, lets Choose decide,
 * and then does the file system work. It stores the path only once the directory is known to
 * exist, so an empty path marks failure and FilePath then gives nothing.
 */
#include "platform/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAppFolder = "ironroad";

std::string_view EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string_view(v) : std::string_view();
}

// The account's home from the password database, for a process started without HOME.
std::string AccountHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr)
    return {};
  // pw_dir points into buffer, so it is copied into the returned string before buffer goes away.
  return found->pw_dir;
}

// Trailing slashes of the base collapse to one: "/data//" and "x" give "/data/x", while "/" and
// "x" give "/x".
std::string Join(std::string_view base, std::string_view tail) {
  std::string out(base);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out.empty() || out.back() != '/') out += '/';
  out += tail;
  return out;
}

}  // namespace

std::string DataDirectory::Choose(std::string_view explicitDirectory, std::string_view xdgDataHome,
                                  std::string_view home) {
  if (!explicitDirectory.empty()) return std::string(explicitDirectory);
  // The base directory rules ignore a relative XDG_DATA_HOME.
  if (!xdgDataHome.empty() && xdgDataHome.front() == '/') return Join(xdgDataHome, kAppFolder);
  if (!home.empty()) return Join(Join(home, ".local/share"), kAppFolder);
  return {};
}

DataDirectory DataDirectory::Open(std::string_view explicitDirectory) {
  DataDirectory dir;
  std::string home(EnvOrEmpty("HOME"));
  if (home.empty()) home = AccountHome();
  std::string chosen = Choose(explicitDirectory, EnvOrEmpty("XDG_DATA_HOME"), home);
  if (chosen.empty()) {
    dir.error_ = "data directory: no --data-dir, XDG_DATA_HOME or home directory to put it in";
    return dir;
  }
  std::error_code ec;
  // False when the directory was already there; its permissions are then left alone below.
  bool created = fs::create_directories(chosen, ec);
  if (ec) {
    dir.error_ = "data directory: cannot create " + chosen + ": " + ec.message();
    return dir;
  }
  if (!fs::is_directory(chosen, ec)) {
    dir.error_ = "data directory: " + chosen + " exists and is not a directory";
    return dir;
  }
  // Progress and event outboxes are the player's own: keep a new folder private.
  if (created) fs::permissions(chosen, fs::perms::owner_all, fs::perm_options::replace, ec);
  dir.path_ = std::move(chosen);
  return dir;
}

DataDirectory DataDirectory::At(std::string path) {
  DataDirectory dir;
  dir.path_ = std::move(path);
  return dir;
}

bool DataDirectory::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL would cut the name short once it is used as a C string.
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> DataDirectory::FilePath(std::string_view name) const {
  if (!ok() || !IsPlainName(name)) return std::nullopt;
  return Join(path_, name);
}
