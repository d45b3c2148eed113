#pragma once

#include <functional>
#include <string>
#include <string_view>

// The engine log. Lines go to a sink (stderr by default); tests install their own
// sink to read what was written. Every sink hears every level; the stderr sink
// shows informational and debug lines (the event blocks, what a service keeps,
// step by step) only when verbose is switched on, so a player's terminal holds
// warnings, errors and the app's own line per level. The development channel
// writes nothing unless it has been switched on.
class Log {
 public:
  enum class Level { Debug, Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(Level level, std::string_view message);

  // Development log: silent in the shipped configuration.
  static void Dev(Level level, std::string_view message);
  static void SetDevEnabled(bool enabled);
  static bool devEnabled();

  // The stderr sink shows informational and debug lines (--verbose).
  static void SetVerbose(bool verbose);
  static bool verbose();

  // Replaces the sink; returns the previous one so a caller can restore it.
  static Sink SetSink(Sink sink);
  static const char* LevelName(Level level);
};
