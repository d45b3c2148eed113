#include "platform/services/Outbox.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"

namespace {

int64_t SystemMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Outbox::Outbox(std::string label, std::string path, Clock clock)
    : label_(std::move(label)), path_(std::move(path)), clock_(clock ? std::move(clock) : Clock(SystemMilliseconds)) {}

Outbox::~Outbox() {
  if (file_ != nullptr) std::fclose(file_);
}

void Outbox::WarnOnce(std::string_view reason) {
  if (warned_) return;
  warned_ = true;
  Log::Warning(label_ + ": events are not kept, the outbox cannot be written: " + std::string(reason));
}

bool Outbox::Open() {
  if (file_ != nullptr) return true;
  if (path_.empty()) {
    WarnOnce("there is no data directory");
    return false;
  }
  // "e": close on exec, so a launched helper never inherits the handle.
  file_ = std::fopen(path_.c_str(), "ae");
  if (file_ == nullptr) {
    WarnOnce(path_ + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool Outbox::Append(std::string_view line) {
  if (!Open()) return false;
  bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
            std::fflush(file_) == 0;
  if (!ok) {
    WarnOnce(path_ + ": " + std::strerror(errno));
    // Reopen next time: the disk may have room again, or the file a new home.
    std::fclose(file_);
    file_ = nullptr;
  }
  return ok;
}

std::string Outbox::FormatTimestamp(int64_t ms) {
  int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int millis = static_cast<int>(ms - seconds * 1000);
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buffer[96];  // room for any int the fields could hold
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return buffer;
}

std::string Outbox::Timestamp() const { return FormatTimestamp(clock_()); }
