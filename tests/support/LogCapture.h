#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

// Collects every line the engine log writes while it lives, for tests to read;
// the sink it replaced comes back when it goes.
class LogCapture {
 public:
  LogCapture() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    Log::Level level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const {
    for (const Line& l : lines_)
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Lines of one level, joined by newlines.
  std::string Text(Log::Level level) const {
    std::string out;
    for (const Line& l : lines_) {
      if (l.level != level) continue;
      if (!out.empty()) out += '\n';
      out += l.text;
    }
    return out;
  }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};
