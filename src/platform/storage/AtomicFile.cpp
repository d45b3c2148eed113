#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void SetError(std::string* error, const std::string& step, const std::string& path, int err) {
  if (error != nullptr) *error = step + " " + path + ": " + std::strerror(err);
}

// Splits a path into its directory ("." for a bare name) and its last component.
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    directory = ".";
    name = path;
  } else {
    directory = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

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

}  // namespace

std::string AtomicFile::TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }

bool AtomicFile::Replace(const std::string& path, std::string_view text, std::string* error) {
  return Replace(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool AtomicFile::Replace(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  std::string directory, name;
  SplitPath(path, directory, name);
  if (name.empty()) {
    if (error != nullptr) *error = "replace " + path + ": the path names a directory, not a file";
    return false;
  }
  // mkstemp makes the file owner-only (0600), which suits save data.
  std::string temp = directory + "/" + TemporaryPrefix(name) + "XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    SetError(error, "create temporary file in", directory, errno);
    return false;
  }
  auto fail = [&](const char* step, const std::string& what) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, step, what, err);
    return false;
  };
  if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("write", temp);
  if (::fsync(fd) != 0) return fail("flush", temp);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("close", temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename onto", path);
  // The rename itself lives in the directory: flush it too, or a crash could
  // bring back the old entry. A directory that cannot be flushed (some file
  // systems refuse) still holds the new file, so this is not a failure.
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::optional<std::vector<uint8_t>> AtomicFile::Read(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "open", path, errno);
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      SetError(error, "read", path, err);
      return std::nullopt;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return out;
}

bool AtomicFile::Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
