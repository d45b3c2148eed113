#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/JsonLine.h"

// An append-only file of events, one JSON object a line, that a service client
// keeps in the data directory in place of sending them anywhere. Each line goes
// to the file in one write as it comes, so a crash loses at most that line. A
// line is kept whole or not at all: when its write stops part-way (a full disk,
// a file size limit), the file is cut back to where the line began, so the next
// line starts on a line of its own and every line of the file can be read.
//
// It never fails its caller: when the file cannot be opened or written, one
// warning line goes to the log (once for the life of the outbox) and the lines
// are dropped; it tries to open the file again at the next line.
class Outbox {
 public:
  // Milliseconds since the Unix epoch; the system clock unless a test sets one.
  using Clock = std::function<int64_t()>;

  // label prefixes the warning ("analytics", "social"). An empty path is an
  // outbox that cannot be written (no data directory).
  Outbox(std::string label, std::string path, Clock clock = {});
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  // Appends line and a newline. False when it was dropped.
  bool Append(std::string_view line);

  // An event line of that kind at the clock's time ({"time":"…Z","kind":…),
  // made in the outbox's own string for the caller to add its members to.
  JsonLine BeginLine(std::string_view kind);
  // Closes the line, writes it to the log at debug level after the label
  // ("analytics: {…}"), and appends it. False when it was dropped.
  bool Keep(JsonLine& line);

  // The clock's current time as UTC "YYYY-MM-DDTHH:MM:SS.mmmZ", written into
  // `text` (no allocation); the view is into it.
  using TimestampText = std::array<char, 96>;  // room for any int the fields could hold
  std::string_view Timestamp(TimestampText& text) const;
  static std::string_view FormatTimestamp(int64_t millisecondsSinceEpoch, TimestampText& text);

  const std::string& path() const { return path_; }
  bool warned() const { return warned_; }

 private:
  bool Open();
  void WarnOnce(std::string_view reason);

  std::string label_;
  std::string path_;
  Clock clock_;
  std::string logPrefix_;  // the label and ": "
  std::string line_;       // the prefix and the event line being made, kept for its room
  std::string whole_;      // the line being written and its newline, kept for its room
  int fd_ = -1;
  bool warned_ = false;
};
