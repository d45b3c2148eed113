#include "platform/storage/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void SetError(std::string* error, const std::string& step, const std::string& path, int err) {
  if (error != nullptr) *error = step + " " + path + ": " + std::strerror(err);
}

// A path's directory ("." for a bare name) and its last component, as views into it.
struct PathParts {
  std::string_view directory;
  std::string_view name;
};

PathParts SplitPath(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {".", path};
  return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

// A path put together on the stack: a save is written at the end of a run, in
// the middle of a frame, and its names allocate nothing. Longer than any path
// the system takes, it overflows instead.
class PathText {
 public:
  PathText& operator+=(std::string_view part) {
    if (overflow_ || size_ + part.size() >= sizeof text_) {
      overflow_ = true;
      return *this;
    }
    std::memcpy(text_ + size_, part.data(), part.size());
    size_ += part.size();
    text_[size_] = '\0';
    return *this;
  }
  bool overflow() const { return overflow_; }
  char* data() { return text_; }
  const char* c_str() const { return text_; }
  std::string str() const { return std::string(text_, size_); }

 private:
  char text_[PATH_MAX + 1] = {};
  size_t size_ = 0;
  bool overflow_ = false;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// mkstemp fills its six X with letters and digits.
constexpr size_t kTemporarySuffixLength = 6;

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

std::string TooLarge(uint64_t size, size_t limit) {
  return std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " a read takes";
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace {

// A temporary file's name: these around the target's name, then six letters or digits.
constexpr std::string_view kTemporaryBefore = ".";
constexpr std::string_view kTemporaryAfter = ".tmp-";

}  // namespace

std::string AtomicFile::TemporaryPrefix(const std::string& fileName) {
  return std::string(kTemporaryBefore) + fileName + std::string(kTemporaryAfter);
}

bool AtomicFile::Replace(const std::string& path, std::string_view text, std::string* error) {
  return Replace(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool AtomicFile::Replace(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  const auto [directory, name] = SplitPath(path);
  if (name.empty()) {
    if (error != nullptr) *error = "replace " + path + ": the path names a directory, not a file";
    return false;
  }
  RemoveStaleTemporaries(path);
  // mkstemp makes the file owner-only (0600), which suits save data.
  PathText temp;
  (temp += directory) += "/";
  ((temp += kTemporaryBefore) += name) += kTemporaryAfter;
  temp += std::string_view("XXXXXX", kTemporarySuffixLength);
  if (temp.overflow()) errno = ENAMETOOLONG;
  int fd = temp.overflow() ? -1 : ::mkstemp(temp.data());
  if (fd < 0) {
    SetError(error, "create temporary file in", std::string(directory), errno);
    return false;
  }
  // Held until the rename is done, so a sweep by another writer of the same
  // target can tell this file from a leftover. The lock goes with the process.
  ::flock(fd, LOCK_EX);
  auto fail = [&](const char* step, const std::string& what) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, step, what, err);
    return false;
  };
  if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("write", temp.str());
  if (::fsync(fd) != 0) return fail("flush", temp.str());
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename onto", path);
  // The bytes are on disk (fsync said so) and in place: a late close error
  // cannot take them back.
  ::close(fd);
  // The rename itself lives in the directory: flush it too, or a crash could
  // bring back the old entry. A directory that cannot be flushed (some file
  // systems refuse) still holds the new file, so this is not a failure.
  PathText folder;
  folder += directory;
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

AtomicFile::ReadResult AtomicFile::ReadFile(const std::string& path, size_t limit) {
  ReadResult result;
  auto unreadable = [&](std::string why) {
    result.status = ReadStatus::unreadable;
    result.error = std::move(why);
    result.bytes.clear();
    return std::move(result);
  };
  struct stat target{};
  if (::stat(path.c_str(), &target) != 0) {
    int err = errno;
    struct stat link{};
    if (err == ENOENT && ::lstat(path.c_str(), &link) == 0) return unreadable("a symbolic link to nothing");
    if (err == ENOENT) return result;  // missing
    return unreadable(std::string("cannot look at it: ") + std::strerror(err));
  }
  // Checked before opening: opening some devices has effects of its own.
  if (!S_ISREG(target.st_mode)) {
    struct stat link{};
    bool isLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    return unreadable((isLink ? "a symbolic link to " : "") + KindOf(target.st_mode) + ", not a regular file");
  }
  if (static_cast<uint64_t>(target.st_size) > limit) return unreadable(TooLarge(static_cast<uint64_t>(target.st_size), limit));

  // Non-blocking, and checked again on the descriptor: whatever was swapped in
  // between the look and the open (a FIFO above all) is refused without a wait.
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file.fd < 0) return unreadable(std::string("cannot open it: ") + std::strerror(errno));
  struct stat opened{};
  if (::fstat(file.fd, &opened) != 0) return unreadable(std::string("cannot look at it: ") + std::strerror(errno));
  if (!S_ISREG(opened.st_mode)) return unreadable(KindOf(opened.st_mode) + ", not a regular file");

  std::vector<uint8_t>& out = result.bytes;
  out.reserve(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(opened.st_size), limit)));
  uint8_t chunk[16384];
  for (;;) {
    ssize_t n = ::read(file.fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return unreadable(std::string("cannot read it: ") + std::strerror(errno));
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (out.size() + static_cast<size_t>(n) > limit) return unreadable(TooLarge(out.size() + static_cast<size_t>(n), limit));
    out.insert(out.end(), chunk, chunk + n);
  }
  result.status = ReadStatus::read;
  return result;
}

std::optional<std::vector<uint8_t>> AtomicFile::Read(const std::string& path, std::string* error) {
  ReadResult file = ReadFile(path);
  if (file.status == ReadStatus::read) return std::move(file.bytes);
  if (error != nullptr) *error = path + ": " + (file.status == ReadStatus::missing ? "no such file" : file.error);
  return std::nullopt;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path) {
  const auto [directory, name] = SplitPath(path);
  if (name.empty()) return 0;
  PathText prefixText, folder;
  ((prefixText += kTemporaryBefore) += name) += kTemporaryAfter;
  folder += directory;
  if (prefixText.overflow() || folder.overflow()) return 0;  // no such name or directory can be
  const std::string_view prefix(prefixText.c_str());
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate(entry->d_name);
    if (candidate.size() != prefix.size() + kTemporarySuffixLength || !candidate.starts_with(prefix)) continue;
    bool ours = true;
    for (char c : candidate.substr(prefix.size())) ours = ours && std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (!ours) continue;
    PathText full;
    ((full += directory) += "/") += candidate;
    if (full.overflow()) continue;
    // Only a regular file is ours: a link is never followed, anything else never opened.
    struct stat seen{};
    if (::lstat(full.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) continue;
    Descriptor file;
    file.fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (file.fd < 0) continue;
    struct stat opened{}, named{};
    if (::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    // A Replace in progress holds its file locked: leave that one alone.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
    // Still the same file under that name (not renamed away and replaced meanwhile).
    if (::lstat(full.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) continue;
    if (::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

bool AtomicFile::Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
