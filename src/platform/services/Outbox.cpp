#include "platform/services/Outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"

namespace {

// The length of the file up to the end of its last whole line: what a crash in
// the middle of a write leaves after it is not a line.
off_t WholeLinesLength(int fd) {
  off_t end = ::lseek(fd, 0, SEEK_END);
  char chunk[4096];
  while (end > 0) {
    const off_t from = end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
    const ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - from), from);
    if (n <= 0) return -1;
    for (ssize_t i = n; i > 0; --i)
      if (chunk[i - 1] == '\n') return from + i;
    end = from;
  }
  return 0;
}

int64_t SystemMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Outbox::Outbox(std::string label, std::string path, Clock clock)
    : label_(std::move(label)), path_(std::move(path)), clock_(clock ? std::move(clock) : Clock(SystemMilliseconds)) {
  // An event line and more: events are kept without allocating.
  logPrefix_ = label_ + ": ";
  line_.reserve(512);
  whole_.reserve(512);
}

JsonLine Outbox::BeginLine(std::string_view kind) {
  JsonLine line(line_, logPrefix_);
  TimestampText time;
  line.Text("time", Timestamp(time)).Text("kind", kind);
  return line;
}

bool Outbox::Keep(JsonLine& line) {
  const std::string_view json = line.End();
  Log::Debug(line_);
  return Append(json);
}

Outbox::~Outbox() {
  if (fd_ >= 0) ::close(fd_);
}

void Outbox::WarnOnce(std::string_view reason) {
  if (warned_) return;
  warned_ = true;
  Log::Warning(label_ + ": events are not kept, the outbox cannot be written: " + std::string(reason));
}

bool Outbox::Open() {
  if (fd_ >= 0) return true;
  if (path_.empty()) {
    WarnOnce("there is no data directory");
    return false;
  }
  // Close on exec, so a launched helper never inherits the handle.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    WarnOnce(path_ + ": " + std::strerror(errno));
    return false;
  }
  // A line left part-written by a crash is dropped before the next one comes.
  const off_t whole = WholeLinesLength(fd_);
  if (whole >= 0 && whole < ::lseek(fd_, 0, SEEK_END) && ::ftruncate(fd_, whole) != 0)
    Log::Warning(label_ + ": " + path_ + " ends in part of a line that cannot be cut off: " + std::strerror(errno));
  return true;
}

bool Outbox::Append(std::string_view line) {
  if (!Open()) return false;
  std::string& whole = whole_;
  whole.assign(line);
  whole += '\n';
  // Where this line begins: a write that stops part-way is cut back to here.
  const off_t start = ::lseek(fd_, 0, SEEK_END);
  size_t written = 0;
  int err = 0;
  while (written < whole.size()) {
    const ssize_t n = ::write(fd_, whole.data() + written, whole.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (written == whole.size()) return true;
  std::string reason = path_ + ": " + std::strerror(err);
  if (written > 0 && (start < 0 || ::ftruncate(fd_, start) != 0))
    reason += "; the part of a line written could not be taken back: " + std::string(std::strerror(errno));
  WarnOnce(reason);
  // Reopen next time: the disk may have room again, or the file a new home.
  ::close(fd_);
  fd_ = -1;
  return false;
}

std::string_view Outbox::FormatTimestamp(int64_t ms, TimestampText& text) {
  int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int millis = static_cast<int>(ms - seconds * 1000);
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  const int n = std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                              utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return std::string_view(text.data(), n > 0 ? std::min(static_cast<size_t>(n), text.size() - 1) : 0);
}

std::string_view Outbox::Timestamp(TimestampText& text) const { return FormatTimestamp(clock_(), text); }
