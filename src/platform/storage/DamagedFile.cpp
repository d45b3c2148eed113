/*
 * Frees a path by renaming what sits there to a numbered name beside it. SetAside probes for taken
 * names, shifts them from the highest number down, then moves the path itself to number 0. It
 * stops at the first rename that fails, and moves already made stay.
 */
#include "platform/storage/DamagedFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// lstat does not follow links, so a dangling link still counts as taken.
bool Taken(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string DamagedFile::AsidePath(const std::string& path, int n) {
  std::string aside = path + ".unreadable";
  if (n != 0) aside.append(".").append(std::to_string(n));
  return aside;
}

DamagedFile::Outcome DamagedFile::SetAside(const std::string& path, int keep) {
  Outcome outcome;
  outcome.path = path;
  outcome.asidePath = AsidePath(path, 0);
  struct stat st{};
  outcome.isDirectory = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (keep < 1) keep = 1;

  // The run of taken names from the newest on: those move up by one; a gap
  // further on is left as it is.
  int taken = 0;
  while (taken < keep && Taken(AsidePath(path, taken))) ++taken;
  const std::string oldest = taken == keep ? AsidePath(path, keep - 1) : std::string();
  auto fail = [&](const std::string& from, const std::string& to) {
    // Saved first, since building the strings below may change errno.
    outcome.errorNumber = errno;
    outcome.error = (from == path ? std::string() : "making room, " + BaseName(from) + " to " + BaseName(to) + ": ") +
                    std::strerror(outcome.errorNumber);
    return outcome;
  };
  // Highest number first, so each rename lands on a free name or on the oldest. With keep 3 and
  // all three taken, .1 replaces .2, then number 0 becomes .1.
  for (int n = (taken == keep ? keep - 1 : taken); n > 0; --n) {
    const std::string from = AsidePath(path, n - 1), to = AsidePath(path, n);
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(from, to);
    if (to == oldest) outcome.replaced = oldest;
  }
  if (::rename(path.c_str(), outcome.asidePath.c_str()) != 0) return fail(path, outcome.asidePath);
  // With keep 1 the loop never runs, and the rename above did the replacing.
  if (keep == 1 && !oldest.empty()) outcome.replaced = oldest;
  outcome.moved = true;
  return outcome;
}

std::string DamagedFile::Outcome::Describe() const {
  if (moved)
    return "was moved to " + asidePath + (replaced.empty() ? "" : ", replacing the oldest one kept (" + replaced + ")");
  return "could not be moved to " + asidePath + " (" + error + "), it is still " + path +
         (replaced.empty() ? "" : "; the oldest one kept (" + replaced + ") was replaced on the way");
}
