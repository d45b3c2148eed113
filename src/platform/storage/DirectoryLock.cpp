/*
 * Opens the lock file, tries flock on it without waiting, and keeps the descriptor as the hold.
 * Take and TakeIfPresent differ only in whether Lock may create the file. A result starts as
 * failed and turns to held or busy where Lock finds it so; moving it hands the descriptor on, so
 * only one object closes it.
 */
#include "platform/storage/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

DirectoryLock DirectoryLock::Take(const std::string& directory) { return Lock(directory, true); }
DirectoryLock DirectoryLock::TakeIfPresent(const std::string& directory) { return Lock(directory, false); }

DirectoryLock DirectoryLock::Lock(const std::string& directory, bool create) {
  DirectoryLock lock;
  const std::string path = directory + "/" + std::string(kFileName);
  // O_CLOEXEC keeps a program started later from inheriting the descriptor and with it the lock.
  // O_NOFOLLOW refuses a symbolic link in place of the file. O_TRUNC would wipe the holder's
  // number before the lock is won.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  lock.fd_ = ::open(path.c_str(), flags, 0600);
  if (lock.fd_ < 0) {
    if (!create && errno == ENOENT) {
      // Held without a descriptor, so the destructor has nothing to close.
      lock.status_ = Status::held;
      return lock;
    }
    lock.message_ = "cannot lock the data directory " + directory + ": " + path + ": " + std::strerror(errno);
    return lock;
  }
  if (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      char text[32] = {};
      const ssize_t n = ::pread(lock.fd_, text, sizeof text - 1, 0);
      std::string holder(text, n > 0 ? static_cast<size_t>(n) : 0);
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      lock.status_ = Status::busy;
      lock.message_ = "the data directory " + directory + " is in use by another game" +
                      (holder.empty() ? "" : " (process " + holder + ")");
    } else {
      lock.message_ = "cannot lock the data directory " + directory + ": " + path + ": " + std::strerror(err);
    }
    ::close(lock.fd_);
    lock.fd_ = -1;
    return lock;
  }
  // Ours now: name the holder for a second game's message. A failure here only
  // makes that message less exact.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first: writing "77\n" over "12345\n" would leave "45\n" after it.
  [[maybe_unused]] const bool named =
      ::ftruncate(lock.fd_, 0) == 0 && ::pwrite(lock.fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  lock.status_ = Status::held;
  return lock;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), status_(other.status_), message_(std::move(other.message_)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    // Lets go of the lock held so far, which would otherwise stay taken until the process ends.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    status_ = other.status_;
    message_ = std::move(other.message_);
  }
  return *this;
}

// Closing the descriptor lets go of the lock.
DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}
