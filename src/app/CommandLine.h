#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/Window.h"

// What the ironroad command line asked for.
struct AppOptions {
  // The first word of the command line picks a command; without one, the game plays.
  enum class Command { Play, Save, Simulate, Help, Version };

  Command command = Command::Play;
  std::string dataDirectory;       // --data-dir; empty: the platform's choice
  std::string resourcesDirectory;  // --resources; empty: searched for (ResourceDirectory)
  int width = 450;                 // --size, window points (pixels offscreen and headless)
  int height = 800;
  bool sizeGiven = false;          // --size was given; a replay without it takes its recording's
  std::optional<uint32_t> seed;    // --seed
  bool headless = false;           // --headless: no window, no GL, fixed 1/60 s steps
  // --frames; 0: until the window closes (600 headless, all of a replay's)
  int64_t frames = 0;
  std::string screenshotPath;      // --screenshot; needs --frames or --replay
  std::string recordPath;          // --record: every input event the run takes, to replay it
  std::string replayPath;          // --replay: plays a recording; needs --headless or --screenshot
  int autoplayLevels = 0;          // --autoplay N: the autopilot plays N levels; needs --headless
  bool verbose = false;            // --verbose: the log's debug lines too (each service event)
  // --multisampling auto|on|off; unset: the settings file decides.
  std::optional<Window::Multisampling> multisampling;
  // The words after a tool's command word (`save show FILE`, `simulate --levels 1-3`), for the tool to parse.
  std::vector<std::string_view> toolArguments;
};

// Parses the command line into AppOptions. A command line is options and at
// most one command word; options take their value as the next word or after '='
// (--size=450x800). A tool's command word (save) hands every word after it to
// the tool, except --data-dir DIR, which stays the app's. A bad command line
// gives a one-line error that names the word that is wrong; the app prints it
// and exits with code 2.
//
// Commands and options are rows of two tables (kCommands and kOptions in the
// .cpp): a new tool is a new row and the code that runs it, a new option a new
// row and, when it rules out others, a line in CheckPlayOptions.
class CommandLine {
 public:
  struct Result {
    AppOptions options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
  };

  // args excludes the program name.
  static Result Parse(std::span<const std::string_view> args);
  static Result Parse(int argc, const char* const* argv);
  // The --help text.
  static std::string Usage();

  // A whole word as a number: false for an empty word, trailing text or a
  // value out of T's range. Shared by the tools that parse their own words.
  template <class T>
  static bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
  // The word in single quotes, as an error line names it.
  static std::string Quoted(std::string_view text);
};
