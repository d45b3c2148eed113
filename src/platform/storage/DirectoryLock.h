#pragma once

#include <string>
#include <string_view>

// An exclusive hold on a data directory, so that one game at a time keeps its
// save and outboxes there. The hold is a lock on the file "lock" in the
// directory (flock), which the system lets go of when the holding process ends,
// however it ends. The file stays behind: removing it while another process
// waits for it would let two holders lock two different files. It names the
// process holding it, for the message a second one shows.
class DirectoryLock {
 public:
  static constexpr std::string_view kFileName = "lock";

  enum class Status {
    held,     // this process holds the directory (or, for TakeIfPresent, nobody ever locked it)
    busy,     // another process holds it
    failed,   // the lock file cannot be made or locked (the reason is in message())
  };

  // Takes the lock, making the lock file when there is none. Never waits.
  static DirectoryLock Take(const std::string& directory);
  // The same for a tool that changes a file in a directory which may not be a
  // game's: when no game has ever locked it (no lock file) nothing is made and
  // the result is `held`.
  static DirectoryLock TakeIfPresent(const std::string& directory);

  DirectoryLock() = default;
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  Status status() const { return status_; }
  bool held() const { return status_ == Status::held; }
  // busy: "the data directory DIR is in use by another game (process 1234)";
  // failed: "cannot lock the data directory DIR: reason"; empty when held.
  const std::string& message() const { return message_; }

 private:
  static DirectoryLock Lock(const std::string& directory, bool create);

  int fd_ = -1;
  Status status_ = Status::failed;
  std::string message_;
};
