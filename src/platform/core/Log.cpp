/*
 * Routes each log line through Write to a single replaceable sink, which starts as the stderr
 * writer. The two switches act at different points: the development one stops a line before any
 * sink, the verbose one filters only inside the stderr sink.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace {

void StderrSink(Log::Level level, std::string_view message) {
  if (level < Log::Level::Warning && !Log::verbose()) return;
  std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()), message.data());
}

// A function-local static is built on first use, so logging from another static's initialiser
// already finds a sink.
Log::Sink& CurrentSink() {
  static Log::Sink sink = StderrSink;
  return sink;
}

bool devLogEnabled = false;
bool verboseEnabled = false;

}  // namespace

const char* Log::LevelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

void Log::Write(Level level, std::string_view message) {
  // An empty sink drops the line; calling an empty std::function would throw.
  if (CurrentSink()) CurrentSink()(level, message);
}
void Log::Debug(std::string_view message) { Write(Level::Debug, message); }
void Log::Info(std::string_view message) { Write(Level::Info, message); }
void Log::Warning(std::string_view message) { Write(Level::Warning, message); }
void Log::Error(std::string_view message) { Write(Level::Error, message); }

void Log::Dev(Level level, std::string_view message) {
  if (devLogEnabled) Write(level, message);
}
void Log::SetDevEnabled(bool enabled) { devLogEnabled = enabled; }
bool Log::devEnabled() { return devLogEnabled; }
void Log::SetVerbose(bool verbose) { verboseEnabled = verbose; }
bool Log::verbose() { return verboseEnabled; }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}
