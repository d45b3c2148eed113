/*
 * Feeds word lists to the command line parser and checks either the options it fills in or the
 * one-line error it gives. Most tests walk a table of cases: a row holds the words and the
 * expected result, and the loop below it parses the words and compares. A result is read in a
 * fixed order, first ok() and then the options, or the error when the parse should fail. The input
 * and output files named here are never created, so parsing has to succeed without them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Lets a test pass a braced list of words. The views point at string literals, so views kept in
// the result, such as toolArguments, stay valid after this vector is gone.
CommandLine::Result ParseWords(std::vector<std::string_view> words) { return CommandLine::Parse(words); }

TEST(CommandLine, GoodCommandLinesGiveTheirOptions) {
  struct Case {
    std::vector<std::string_view> words;
    AppOptions::Command command;
    int width, height;
    bool headless;
    int64_t frames;
    const char* screenshot;
    const char* dataDir;
    const char* resources;
  };
  // Rows fill Case by position, so a new field needs a value at the same place in every row.
  // Without --size the screen is 450 by 800, and frames is 0 when no count was given. An option
  // takes its value as the next word or after '=', and the size accepts 'x' or 'X': "360X640"
  // gives width 360 and height 640.
  const Case cases[] = {
      {{}, AppOptions::Command::Play, 450, 800, false, 0, "", "", ""},
      {{"play"}, AppOptions::Command::Play, 450, 800, false, 0, "", "", ""},
      {{"--headless", "--frames", "120"}, AppOptions::Command::Play, 450, 800, true, 120, "", "", ""},
      {{"--size", "720x1280", "--frames=3", "--screenshot", "out.png"}, AppOptions::Command::Play, 720, 1280, false, 3,
       "out.png", "", ""},
      {{"--size=360X640"}, AppOptions::Command::Play, 360, 640, false, 0, "", "", ""},
      {{"--data-dir", "/tmp/d", "--resources=res"}, AppOptions::Command::Play, 450, 800, false, 0, "", "/tmp/d", "res"},
      {{"--frames", "5", "--help"}, AppOptions::Command::Help, 450, 800, false, 5, "", "", ""},
      {{"--version"}, AppOptions::Command::Version, 450, 800, false, 0, "", "", ""},
  };
  for (const Case& c : cases) {
    const auto r = ParseWords(c.words);
    // The first row has no words, so words[0] may only be read after the empty check.
    const std::string line = c.words.empty() ? "(nothing)" : std::string(c.words[0]);
    ASSERT_TRUE(r.ok()) << line << ": " << r.error;
    EXPECT_EQ(r.options.command, c.command) << line;
    EXPECT_EQ(r.options.width, c.width) << line;
    EXPECT_EQ(r.options.height, c.height) << line;
    EXPECT_EQ(r.options.headless, c.headless) << line;
    EXPECT_EQ(r.options.frames, c.frames) << line;
    EXPECT_EQ(r.options.screenshotPath, c.screenshot) << line;
    EXPECT_EQ(r.options.dataDirectory, c.dataDir) << line;
    EXPECT_EQ(r.options.resourcesDirectory, c.resources) << line;
  }
}

TEST(CommandLine, MultisamplingTakesAutoOnOrOff) {
  using M = Window::Multisampling;
  struct Case {
    std::vector<std::string_view> words;
    std::optional<M> expected;  // none: the settings file decides
  };
  // The last of repeated options wins: on followed by off gives Off.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--multisampling", "auto"}, M::Automatic},
      {{"--multisampling", "on"}, M::On},
      {{"--multisampling=off"}, M::Off},
      {{"--multisampling", "on", "--multisampling", "off"}, M::Off},
  };
  for (const Case& c : cases) {
    const auto r = ParseWords(c.words);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.multisampling, c.expected) << (c.words.empty() ? "(nothing)" : c.words.back());
  }
}

TEST(CommandLine, RecordAndReplayTakeTheirFilesAndGoTogether) {
  const auto r = ParseWords({"--headless", "--replay", "in.jsonl", "--record=out.jsonl"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.replayPath, "in.jsonl");
  EXPECT_EQ(r.options.recordPath, "out.jsonl");
  // A replay drawn offscreen keeps its last frame; the recording says how many frames.
  const auto drawn = ParseWords({"--replay", "in.jsonl", "--screenshot", "end.png"});
  ASSERT_TRUE(drawn.ok()) << drawn.error;
  EXPECT_EQ(drawn.options.screenshotPath, "end.png");
  // --frames stops a replay early; without --size the recording's screen is taken.
  const auto cut = ParseWords({"--headless", "--replay", "in.jsonl", "--frames", "9"});
  ASSERT_TRUE(cut.ok()) << cut.error;
  EXPECT_EQ(cut.options.frames, 9);
  EXPECT_FALSE(cut.options.sizeGiven);
  // 450x800 equals the default, so width and height cannot show that it was asked for; only
  // sizeGiven can.
  const auto sized = ParseWords({"--headless", "--replay", "in.jsonl", "--size", "450x800"});
  ASSERT_TRUE(sized.ok()) << sized.error;
  EXPECT_TRUE(sized.options.sizeGiven) << "even at the size the game takes without it";
  const auto window = ParseWords({"--record", "w.jsonl", "--frames", "30"});
  ASSERT_TRUE(window.ok()) << window.error;
  EXPECT_EQ(window.options.recordPath, "w.jsonl");
  EXPECT_FALSE(window.options.headless);
}

TEST(CommandLine, SeedsCoverTheWholeUnsignedRange) {
  EXPECT_EQ(*ParseWords({"--seed", "0"}).options.seed, 0u);
  // 4294967295 is the largest 32-bit unsigned value; the table of bad lines below has 4294967296
  // refused.
  EXPECT_EQ(*ParseWords({"--seed", "4294967295"}).options.seed, 4294967295u);
  // A missing seed is an empty optional, because 0 is itself a valid seed.
  EXPECT_FALSE(ParseWords({}).options.seed.has_value());
}

TEST(CommandLine, BadCommandLinesSayWhatIsWrongInOneLine) {
  struct Case {
    std::vector<std::string_view> words;
    const char* mentions;
  };
  // Each row gives a fragment the error must contain, not the full message. Several rows sit just
  // past a limit, such as 5184001 frames for a recording that may have 5184000. Others are bad
  // only in combination: a replay alone is refused with a mention of --headless, while the same
  // replay with --screenshot parses in the test above.
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--size", "wide"}, "'wide'"},
      {{"--size", "450x"}, "--size"},
      {{"--size", "10x10"}, "64 to 8192"},
      {{"--size"}, "--size needs"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "12abc"}, "'12abc'"},
      {{"--frames", "0"}, "above 0"},
      {{"--frames", "many"}, "'many'"},
      {{"--frames"}, "--frames needs"},
      {{"--data-dir"}, "--data-dir needs"},
      {{"--resources="}, "--resources needs"},
      {{"--screenshot", "a.png"}, "--frames"},
      {{"--headless", "--frames", "2", "--screenshot", "a.png"}, "--headless"},
      {{"--headless=yes"}, "takes no value"},
      {{"--verbose=yes"}, "--verbose takes no value"},
      {{"--multisampling"}, "--multisampling needs"},
      {{"--multisampling", "4"}, "auto, on or off, not '4'"},
      {{"--multisampling=ON"}, "'ON'"},
      {{"fly"}, "unknown command 'fly'"},
      {{"play", "extra"}, "'extra'"},
      {{"--record"}, "--record needs"},
      {{"--replay="}, "--replay needs"},
      {{"--replay", "run.jsonl"}, "--headless"},
      {{"--headless", "--frames", "5184001", "--record", "run.jsonl"}, "up to 5184000 frames"},
      {{"--headless", "--replay", "run.jsonl", "--seed", "9"}, "leave out --seed"},
      {{"--record", "run.jsonl", "--frames", "2", "--screenshot", "a.png"}, "--screenshot"},
  };
  for (const Case& c : cases) {
    const auto r = ParseWords(c.words);
    EXPECT_FALSE(r.ok()) << c.words[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    // The message carries no newline of its own; the binary's tests count exactly one line of
    // output for bad arguments.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(CommandLine, AToolTakesTheWordsAfterItsCommandButNotTheDataDirectory) {
  // Options before the command are parsed as usual. After "save" the words are collected in order
  // for the tool, except --data-dir and its value, which are taken out wherever they stand. The
  // trailing --frames shows this: as a game option it would fail for lack of a value, but here it
  // is passed on as a plain word.
  const auto r = ParseWords({"--seed", "3", "save", "set", "level=4", "--data-dir", "/tmp/x", "--frames"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.command, AppOptions::Command::Save);
  EXPECT_EQ(r.options.dataDirectory, "/tmp/x");
  const std::vector<std::string_view> expected = {"set", "level=4", "--frames"};
  EXPECT_EQ(r.options.toolArguments, expected);
}

TEST(CommandLine, TheUsageNamesEveryOption) {
  const std::string usage = CommandLine::Usage();
  // This list is kept by hand, so a new option is only checked once it is added here.
  for (const char* option : {"--help", "--version", "--data-dir", "--resources", "--size", "--seed", "--headless",
                             "--frames", "--screenshot", "--multisampling", "--record", "--replay", "--verbose", "save"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
