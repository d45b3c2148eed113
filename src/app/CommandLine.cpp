/*
 * Turns the words of the command line into a filled AppOptions or a one-line error, and builds the
 * help text. Both Parse overloads end in one left-to-right loop that sends a word to the option
 * table, to the command table or, once a tool's command word has been met, to that tool's own word
 * list. An option row names either the string member to fill or a function that checks the value
 * and stores it. An empty string means success throughout, so the first non-empty one ends the
 * loop. Rules between options are checked after the last word, so they do not depend on the order
 * the options came in.
 */
#include "app/CommandLine.h"

#include <vector>

#include "app/RecordingFormat.h"
#include "app/SimulatorOptions.h"

namespace {

// Rows are matched by exact text. Usage prints its command list from the same rows, so a new row
// appears in the help by itself.
struct CommandRow {
  const char* name;
  AppOptions::Command command;
  bool tool;  // takes the rest of the command line as its own words
  const char* summary;
};

// Later tools join this table.
constexpr CommandRow kCommands[] = {
    {"play", AppOptions::Command::Play, false, "play the game (the default)"},
    {"save", AppOptions::Command::Save, true, "show, set or reset the save file: save show|set|reset [FILE] [key=value ...] (save help for more)"},
    {"simulate", AppOptions::Command::Simulate, true, "play levels many times with the autopilot and print how they went (below)"},
};

struct MultisamplingRow {
  const char* name;
  Window::Multisampling value;
};

constexpr MultisamplingRow kMultisampling[] = {
    {"auto", Window::Multisampling::Automatic},
    {"on", Window::Multisampling::On},
    {"off", Window::Multisampling::Off},
};

// Both limits are inclusive, so 64x8192 passes. SetSize's error text spells them out as digits and
// has to change with them.
constexpr int kMinimumSide = 64;
constexpr int kMaximumSide = 8192;

// Splits at the first x of either case: 450x800 gives 450 and 800, while 450x800x2 fails because
// ParseNumber refuses the trailing x2. The numbers go into width and height before the range
// check, so after a false result they may hold a refused size.
bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return CommandLine::ParseNumber(text.substr(0, x), width) && CommandLine::ParseNumber(text.substr(x + 1), height) && width >= kMinimumSide &&
         height >= kMinimumSide && width <= kMaximumSide && height <= kMaximumSide;
}

using Command = AppOptions::Command;

// What the flags and the options with a checked value set: each returns the
// fault in the value ("" for a flag), empty when it is good.
std::string SetHelp(std::string_view, AppOptions& o) {
  // Of --help and --version the later one wins, and a command word that follows replaces neither
  // (see ParseCommandWord).
  o.command = Command::Help;
  return {};
}
std::string SetVersion(std::string_view, AppOptions& o) {
  o.command = Command::Version;
  return {};
}
std::string SetHeadless(std::string_view, AppOptions& o) {
  o.headless = true;
  return {};
}
std::string SetVerbose(std::string_view, AppOptions& o) {
  o.verbose = true;
  return {};
}
std::string SetSize(std::string_view v, AppOptions& o) {
  if (!ParseSize(v, o.width, o.height))
    return "--size expects WIDTHxHEIGHT with each side from 64 to 8192, like 450x800, not " + CommandLine::Quoted(v);
  // Width and height start with defaults, so only this flag tells --size 450x800 from no --size at
  // all.
  o.sizeGiven = true;
  return {};
}
std::string SetSeed(std::string_view v, AppOptions& o) {
  // Parsed into a plain number first because o.seed is an optional: once assigned, even seed 0
  // counts as given. A minus sign or a value past 32 bits already fails in ParseNumber.
  uint32_t seed = 0;
  if (!CommandLine::ParseNumber(v, seed)) return "--seed expects a whole number from 0 to 4294967295, not " + CommandLine::Quoted(v);
  o.seed = seed;
  return {};
}
std::string SetFrames(std::string_view v, AppOptions& o) {
  // 0 is refused because it is the stored value for "no --frames", which CheckPlayOptions relies
  // on.
  if (!CommandLine::ParseNumber(v, o.frames) || o.frames < 1) return "--frames expects a whole number above 0, not " + CommandLine::Quoted(v);
  return {};
}
std::string SetAutoplay(std::string_view v, AppOptions& o) {
  // Here too 0 means the option was not given, so it cannot be asked for.
  if (!CommandLine::ParseNumber(v, o.autoplayLevels) || o.autoplayLevels < 1)
    return "--autoplay expects a number of levels above 0, not " + CommandLine::Quoted(v);
  return {};
}
std::string SetMultisampling(std::string_view v, AppOptions& o) {
  // The match is exact and case-sensitive, so ON is an error. The optional stays unset unless a
  // row matches, which leaves the choice to the settings file.
  for (const MultisamplingRow& r : kMultisampling)
    if (v == r.name) {
      o.multisampling = r.value;
      return {};
    }
  return "--multisampling expects auto, on or off, not " + CommandLine::Quoted(v);
}

// An option is a flag (no needs), a file or directory kept as given (path; an
// empty one counts as none), or a word that its set function checks.
struct OptionRow {
  const char* name;
  const char* needs;  // the error when the value is missing; nullptr for a flag
  // The AppOptions member to fill, for a value kept as text. A row that takes a value has either
  // this or set: ParseOption looks here first and calls set only when this is null.
  std::string AppOptions::*path;
  std::string (*set)(std::string_view value, AppOptions& o);
};

// Later options join this table. The usage text below names each of them.
constexpr OptionRow kOptions[] = {
    {"--help", nullptr, nullptr, SetHelp},
    {"-h", nullptr, nullptr, SetHelp},
    {"--version", nullptr, nullptr, SetVersion},
    {"--headless", nullptr, nullptr, SetHeadless},
    {"--verbose", nullptr, nullptr, SetVerbose},
    {"--data-dir", "--data-dir needs a directory", &AppOptions::dataDirectory, nullptr},
    {"--resources", "--resources needs a directory", &AppOptions::resourcesDirectory, nullptr},
    {"--size", "--size needs WIDTHxHEIGHT, like 450x800", nullptr, SetSize},
    {"--seed", "--seed needs a number", nullptr, SetSeed},
    {"--frames", "--frames needs a number", nullptr, SetFrames},
    {"--screenshot", "--screenshot needs a file name", &AppOptions::screenshotPath, nullptr},
    {"--record", "--record needs a file name", &AppOptions::recordPath, nullptr},
    {"--replay", "--replay needs a recording's file name", &AppOptions::replayPath, nullptr},
    {"--autoplay", "--autoplay needs a number of levels", nullptr, SetAutoplay},
    {"--multisampling", "--multisampling needs auto, on or off", nullptr, SetMultisampling},
};

// "--size=450x800" is the option "--size" with the value "450x800".
std::string_view OptionName(std::string_view word) {
  // The first '=' ends the name, so --data-dir=a=b has the value a=b. A word with a single dash is
  // returned whole, which makes -h=1 an unknown option.
  const size_t eq = word.find('=');
  return word.starts_with("--") && eq != std::string_view::npos ? word.substr(0, eq) : word;
}

// The option at args[i], with its value after '=' or as the next word (then i
// moves past it). The fault, empty when it is good.
std::string ParseOption(std::span<const std::string_view> args, size_t& i, AppOptions& o) {
  const std::string_view word = args[i];
  const std::string_view name = OptionName(word);
  const OptionRow* row = nullptr;
  for (const OptionRow& r : kOptions)
    if (name == r.name) row = &r;
  if (row == nullptr) return "unknown option " + CommandLine::Quoted(name);
  // The name is shorter than the word only when an '=' was cut off. So --size= counts as having a
  // value, an empty one, and does not take the next word.
  const bool inlineValue = name.size() < word.size();
  if (row->needs == nullptr) return inlineValue ? std::string(name) + " takes no value" : row->set({}, o);
  // Without '=', the next word is the value whatever it looks like: --size --headless hands
  // SetSize the text --headless, and the error names it. Moving i past the value keeps Parse from
  // reading it again as an option or a command.
  std::string_view value;
  if (inlineValue)
    value = word.substr(name.size() + 1);
  else if (i + 1 < args.size())
    value = args[++i];
  else
    return row->needs;
  if (row->path == nullptr) return row->set(value, o);
  // An empty path in AppOptions means the option was not given, so storing one would silently drop
  // the request.
  if (value.empty()) return row->needs;
  o.*(row->path) = value;
  return {};
}

// A word that is no option: the command, if none came before it.
std::string ParseCommandWord(std::string_view word, const CommandRow*& command, AppOptions& o) {
  // The row pointer, not o.command, tells whether a command word came before: o.command is Play
  // from the start, so it could not catch "play play".
  if (command != nullptr)
    return "unexpected argument " + CommandLine::Quoted(word) + " after the command " + CommandLine::Quoted(command->name);
  for (const CommandRow& row : kCommands)
    if (word == row.name) command = &row;
  if (command == nullptr) return "unknown command " + CommandLine::Quoted(word);
  // Only the default gives way: after --help save the command stays Help. The row is still
  // remembered, so Parse goes on handing later words to the tool.
  if (o.command == Command::Play) o.command = command->command;
  return {};
}

// The options of a played run that rule each other out or need each other.
std::string CheckPlayOptions(const AppOptions& o) {
  const bool replay = !o.replayPath.empty();
  // The picture is of the run's last frame, so the run needs a known end: a frame count or the end
  // of the recording.
  if (!o.screenshotPath.empty() && o.frames == 0 && !replay)
    return "--screenshot needs --frames N (or --replay FILE): the frame to capture";
  if (!o.screenshotPath.empty() && o.headless) return "--screenshot draws and --headless does not: use one of them";
  if (!o.recordPath.empty() && !o.screenshotPath.empty())
    return "--record records a played run and --screenshot draws one frame: use one of them";
  // Without --frames the count is 0 and passes here; only a stated length can be checked before
  // the run.
  if (!o.recordPath.empty() && o.frames > RecordingFormat::kLongestRun)
    return "--record keeps runs of up to " + std::to_string(RecordingFormat::kLongestRun) +
           " frames (a day at 60 a second), the most a replay plays, not --frames " + std::to_string(o.frames);
  if (o.autoplayLevels > 0) {
    if (!o.headless) return "--autoplay plays without a window: add --headless";
    if (replay) return "--autoplay plays and --replay replays: use one of them";
  }
  if (replay) {
    // --screenshot together with --headless was refused above, so a replay that gets past this has
    // exactly one of the two.
    if (!o.headless && o.screenshotPath.empty())
      return "--replay plays without a window: add --headless, or --screenshot FILE for its last frame";
    // Tests whether a seed was given, not its value, so --seed 0 is refused as well.
    if (o.seed) return "--replay plays with the recording's seed: leave out --seed";
  }
  return {};
}

}  // namespace

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  // Starts at 1 to leave out the program name. The views point at argv's own characters, so
  // toolArguments outlives this local vector but stays valid only as long as argv does.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

// Stops at the first fault, so the options then hold just what was read up to it and are meant for
// use only when ok() is true.
CommandLine::Result CommandLine::Parse(std::span<const std::string_view> args) {
  Result result;
  AppOptions& o = result.options;
  const CommandRow* command = nullptr;
  for (size_t i = 0; i < args.size() && result.ok(); ++i) {
    const std::string_view word = args[i];
    // Tested before the option branch so that a tool's words are never looked up in kOptions:
    // "save show --verbose" passes --verbose to the tool, while "--verbose save show" sets the
    // app's flag. OptionName cuts off any value, so both --data-dir DIR and --data-dir=DIR still
    // reach ParseOption.
    if (command != nullptr && command->tool && OptionName(word) != "--data-dir")
      o.toolArguments.push_back(word);
    else if (word.starts_with("-"))
      result.error = ParseOption(args, i, o);
    else
      result.error = ParseCommandWord(word, command, o);
  }
  // Help, version and the tools skip these rules, so --help --screenshot a.png is not refused for
  // its missing --frames.
  if (result.ok() && o.command == Command::Play) result.error = CheckPlayOptions(o);
  return result;
}

std::string CommandLine::Usage() {
  std::string text =
      "usage: ironroad [COMMAND] [OPTIONS]\n"
      "\n"
      "Commands:\n";
  for (const CommandRow& row : kCommands) {
    const std::string name = row.name;
    // Pads names to a column of ten: "save" gets six spaces and "simulate" two. A name of ten or
    // more letters gets one space, which also keeps the unsigned subtraction from wrapping round.
    text += "  " + name + std::string(name.size() < 10 ? 10 - name.size() : 1, ' ') + row.summary + "\n";
  }
  text += "\nThe level simulator:\n" + SimulatorOptions::Usage();
  text +=
      "\n"
      "Options:\n"
      "  --help              show this text and exit\n"
      "  --version           show the version and exit\n"
      "  --data-dir DIR      keep the save file and service outboxes in DIR (one game at a time)\n"
      "  --verbose           also show the log's info and debug lines: each event as it is kept\n"
      "  --resources DIR     read the game's data files from DIR instead of the first of\n"
      "                      <program dir>/resources, <program dir>/../share/ironroad/resources\n"
      "                      and, for a build run where it was built, its source tree\n"
      "  --size WxH          window size in points (pixels offscreen), default 450x800\n"
      "  --seed N            seed the random generator, for a run that replays\n"
      "  --record FILE       write every input event of the run, with its frame, to FILE\n"
      "                      (one JSON object a line, after the seed, screen and save it started from)\n"
      "  --replay FILE       with --headless: play a recording again from its save and seed, on its\n"
      "                      screen (--size, if given, must be the recording's), into --data-dir DIR\n"
      "                      (needed unless the data directory holds that very save); the summary's\n"
      "                      digest= is the recorded run's; or with --screenshot FILE instead of\n"
      "                      --headless: draw it and keep its last frame; --frames N stops it at frame N\n"
      "  --headless          no window and no OpenGL: fixed 1/60 s steps as fast as possible\n"
      "  --autoplay N        with --headless: the autopilot plays N levels through the pointer, as a\n"
      "                      person would (buys, merges, starts, steers, presses the result's button)\n"
      "                      and prints a line per level, with the frames of its moments (the garage\n"
      "                      as it starts, the first kill, the boss, the result) for --replay --frames;\n"
      "                      --frames bounds the run\n"
      "  --frames N          stop after N frames (with --replay: after the first N of its frames)\n"
      "  --screenshot FILE   with --frames or --replay: draw offscreen and write the last frame to a PNG\n"
      "  --multisampling M   smooth edges: auto (off on a software renderer), on or off;\n"
      "                      the settings file's displaySettings.multisampling unless given\n"
      "\n"
      "Exit codes: 0 done, 1 the game's data could not be found or loaded, or a recording could\n"
      "not be read, written or played here, 2 a bad command line, a replay that would change the\n"
      "player's save, or no display / no OpenGL 3.3, 3 another game is using the data directory.\n"
      "A headless run whose last save could not be written ends with 1, as its summary says.\n";
  return text;
}

// Nothing is escaped, so a quote inside the word is printed as it stands. The result is a copy and
// does not depend on the view's text.
std::string CommandLine::Quoted(std::string_view text) {
  // Appended rather than prepended: g++ 12 warns falsely about the latter at -O3.
  std::string quoted(1, '\'');
  quoted.append(text).append(1, '\'');
  return quoted;
}
