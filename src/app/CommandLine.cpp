#include "app/CommandLine.h"

#include <charconv>
#include <vector>

namespace {

struct CommandRow {
  const char* name;
  AppOptions::Command command;
  bool tool;  // takes the rest of the command line as its own words
  const char* summary;
};

// Later tools (the level simulator) join this table.
constexpr CommandRow kCommands[] = {
    {"play", AppOptions::Command::Play, false, "play the game (the default)"},
    {"save", AppOptions::Command::Save, true, "show, set or reset the save file: save show|set|reset [FILE] [key=value ...] (save help for more)"},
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

constexpr int kMinimumSide = 64;
constexpr int kMaximumSide = 8192;

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width >= kMinimumSide &&
         height >= kMinimumSide && width <= kMaximumSide && height <= kMaximumSide;
}

std::string Quoted(std::string_view s) {
  // Appended rather than prepended: g++ 12 warns falsely about the latter at -O3.
  std::string quoted(1, '\'');
  quoted.append(s).append(1, '\'');
  return quoted;
}

}  // namespace

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

CommandLine::Result CommandLine::Parse(std::span<const std::string_view> args) {
  Result result;
  AppOptions& o = result.options;
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };

  bool framesGiven = false;
  bool seedGiven = false;
  const CommandRow* command = nullptr;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    std::string_view name = word;
    std::optional<std::string_view> inlineValue;
    if (const size_t eq = word.find('='); word.starts_with("--") && eq != std::string_view::npos) {
      name = word.substr(0, eq);
      inlineValue = word.substr(eq + 1);
    }
    // The option's value: after '=' or the next word.
    auto value = [&](std::string_view& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto flag = [&]() { return !inlineValue.has_value(); };

    std::string_view v;
    if (command != nullptr && command->tool) {
      if (name != "--data-dir") {
        o.toolArguments.push_back(word);
        continue;
      }
    }
    if (name == "--help" || name == "-h") {
      if (!flag()) return fail(std::string(name) + " takes no value");
      o.command = AppOptions::Command::Help;
    } else if (name == "--version") {
      if (!flag()) return fail("--version takes no value");
      o.command = AppOptions::Command::Version;
    } else if (name == "--headless") {
      if (!flag()) return fail("--headless takes no value");
      o.headless = true;
    } else if (name == "--verbose") {
      if (!flag()) return fail("--verbose takes no value");
      o.verbose = true;
    } else if (name == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
      o.dataDirectory = v;
    } else if (name == "--resources") {
      if (!value(v) || v.empty()) return fail("--resources needs a directory");
      o.resourcesDirectory = v;
    } else if (name == "--size") {
      if (!value(v)) return fail("--size needs WIDTHxHEIGHT, like 450x800");
      if (!ParseSize(v, o.width, o.height))
        return fail("--size expects WIDTHxHEIGHT with each side from 64 to 8192, like 450x800, not " + Quoted(v));
    } else if (name == "--seed") {
      uint32_t seed = 0;
      if (!value(v)) return fail("--seed needs a number");
      if (!ParseNumber(v, seed)) return fail("--seed expects a whole number from 0 to 4294967295, not " + Quoted(v));
      o.seed = seed;
      seedGiven = true;
    } else if (name == "--frames") {
      if (!value(v)) return fail("--frames needs a number");
      if (!ParseNumber(v, o.frames) || o.frames < 1) return fail("--frames expects a whole number above 0, not " + Quoted(v));
      framesGiven = true;
    } else if (name == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshotPath = v;
    } else if (name == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file name");
      o.recordPath = v;
    } else if (name == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay needs a recording's file name");
      o.replayPath = v;
    } else if (name == "--autoplay") {
      if (!value(v)) return fail("--autoplay needs a number of levels");
      if (!ParseNumber(v, o.autoplayLevels) || o.autoplayLevels < 1)
        return fail("--autoplay expects a number of levels above 0, not " + Quoted(v));
    } else if (name == "--multisampling") {
      if (!value(v)) return fail("--multisampling needs auto, on or off");
      const MultisamplingRow* row = nullptr;
      for (const MultisamplingRow& r : kMultisampling)
        if (v == r.name) row = &r;
      if (row == nullptr) return fail("--multisampling expects auto, on or off, not " + Quoted(v));
      o.multisampling = row->value;
    } else if (word.starts_with("-")) {
      return fail("unknown option " + Quoted(name));
    } else if (command != nullptr) {
      return fail("unexpected argument " + Quoted(word) + " after the command " + Quoted(command->name));
    } else {
      for (const CommandRow& row : kCommands)
        if (word == row.name) command = &row;
      if (command == nullptr) return fail("unknown command " + Quoted(word));
      if (o.command == AppOptions::Command::Play) o.command = command->command;
    }
  }

  if (o.command != AppOptions::Command::Play) return result;
  if (!o.screenshotPath.empty() && !framesGiven && o.replayPath.empty())
    return fail("--screenshot needs --frames N (or --replay FILE): the frame to capture");
  if (!o.screenshotPath.empty() && o.headless)
    return fail("--screenshot draws and --headless does not: use one of them");
  if (!o.recordPath.empty() && !o.screenshotPath.empty())
    return fail("--record records a played run and --screenshot draws one frame: use one of them");
  if (o.autoplayLevels > 0) {
    if (!o.headless) return fail("--autoplay plays without a window: add --headless");
    if (!o.replayPath.empty()) return fail("--autoplay plays and --replay replays: use one of them");
  }
  if (!o.replayPath.empty()) {
    if (!o.headless && o.screenshotPath.empty())
      return fail("--replay plays without a window: add --headless, or --screenshot FILE for its last frame");
    if (framesGiven) return fail("--replay plays the recorded number of frames: leave out --frames");
    if (seedGiven) return fail("--replay plays with the recording's seed: leave out --seed");
  }
  return result;
}

std::string CommandLine::Usage() {
  std::string text =
      "usage: ironroad [COMMAND] [OPTIONS]\n"
      "\n"
      "Commands:\n";
  for (const CommandRow& row : kCommands) {
    const std::string name = row.name;
    text += "  " + name + std::string(name.size() < 8 ? 8 - name.size() : 1, ' ') + row.summary + "\n";
  }
  text +=
      "\n"
      "Options:\n"
      "  --help              show this text and exit\n"
      "  --version           show the version and exit\n"
      "  --data-dir DIR      keep the save file and service outboxes in DIR (one game at a time)\n"
      "  --verbose           also show the log's debug lines: each service event as it is kept\n"
      "  --resources DIR     read the game's data files from DIR instead of the first of\n"
      "                      <program dir>/resources, <program dir>/../share/ironroad/resources\n"
      "                      and, for a build run where it was built, its source tree\n"
      "  --size WxH          window size in points (pixels offscreen), default 450x800\n"
      "  --seed N            seed the random generator, for a run that replays\n"
      "  --record FILE       write every input event of the run, with its frame, to FILE\n"
      "                      (one JSON object a line, after the seed, screen and save it started from)\n"
      "  --replay FILE       with --headless: play a recording again from its save and seed, at its\n"
      "                      --size, into --data-dir DIR (needed unless the data directory holds\n"
      "                      that very save); the summary's digest= is the recorded run's; or with\n"
      "                      --screenshot FILE instead of --headless: draw it and keep its last frame\n"
      "  --headless          no window and no OpenGL: fixed 1/60 s steps as fast as possible\n"
      "  --autoplay N        with --headless: the autopilot plays N levels through the pointer, as a\n"
      "                      person would (buys, merges, starts, steers, presses the result's button)\n"
      "                      and prints a line per level; --frames bounds the run\n"
      "  --frames N          stop after N frames\n"
      "  --screenshot FILE   with --frames: draw offscreen and write the last frame to a PNG\n"
      "  --multisampling M   smooth edges: auto (off on a software renderer), on or off;\n"
      "                      the settings file's displaySettings.multisampling unless given\n"
      "\n"
      "Exit codes: 0 done, 1 the game's data could not be found or loaded, or a recording could\n"
      "not be read, written or played here, 2 a bad command line, a replay that would change the\n"
      "player's save, or no display / no OpenGL 3.3, 3 another game is using the data directory.\n"
      "A headless run whose last save could not be written ends with 1, as its summary says.\n";
  return text;
}
