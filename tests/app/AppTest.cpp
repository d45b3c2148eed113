// The ironroad executable itself: exit codes, what it prints, the screenshot it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/render/PngFile.h"
#include "platform/storage/DirectoryLock.h"
#include "support/Programs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using BinaryRun = test::ProgramRun;

BinaryRun RunBinary(const std::string& arguments, const std::string& binary = IRONROAD_BINARY) {
  // No display, as in CI: the window mode must fail cleanly, not hang.
  return test::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + binary + " " + arguments);
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

TEST(IronroadBinary, BadArgumentsExitWithCodeTwoAndOneLine) {
  for (const char* args : {"--fly", "--size 3x4", "--seed x", "--frames -2", "--screenshot only.png", "nonsense"}) {
    const BinaryRun r = RunBinary(args);
    EXPECT_EQ(r.code, 2) << args << ": " << r.output;
    EXPECT_EQ(Lines(r.output), 1) << args << ": " << r.output;
  }
}

TEST(IronroadBinary, HelpAndVersionExitWithZero) {
  const BinaryRun help = RunBinary("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("usage: ironroad"), std::string::npos);
  const BinaryRun version = RunBinary("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output.rfind("ironroad ", 0), 0u) << version.output;
}

TEST(IronroadBinary, HeadlessFramesPrintASummaryAndExitWithZero) {
  const std::string dir = ::testing::TempDir() + "ironroad-headless-data";
  const BinaryRun r = RunBinary("--headless --frames 30 --seed 1 --data-dir " + dir);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("ironroad: headless: 30 frames"), std::string::npos) << r.output;
}

// Faulty game data is named with its fallback, and the game plays on it instead
// of stopping (or of saying it uses defaults and stopping all the same).
TEST(IronroadBinary, FaultyDataIsNamedAndTheGamePlaysOnItsFallbacks) {
  TempDir dir;
  fs::copy(std::string(IRONROAD_SOURCE_DIR) + "/resources", dir.path() / "resources", fs::copy_options::recursive);
  dir.Write("resources/SettingsData.json", R"({"otherSettings": {"fadeTime": 1e39}})");
  const BinaryRun r = RunBinary("--headless --frames 120 --resources " + dir.str() + "/resources --data-dir " +
                                dir.str() + "/data");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("otherSettings.fadeTime: expected a number"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the game plays on the fallbacks named there"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ironroad: headless: 120 frames"), std::string::npos) << r.output;
}

// Level data that would leave the game with nothing to play (only tutorial
// levels to loop over, a level without its director, a garage grid with no room
// for a car) is named, and the autopilot still plays level after level.
TEST(IronroadBinary, LevelDataThatLeavesNothingToPlayIsNamedAndTheGamePlaysOn) {
  struct Case {
    const char* file;
    std::string content;
    const char* error;
  };
  const std::string level2 = R"({"name": "Level 2", "components": [{"type": "LevelManager", "fields":
      {"stages": [{"enemyTypes": ["Enemy1"]}], "gridSize": [1, 1]}}]})";
  const Case cases[] = {
      {"Levels/Levels.json", R"({"levelCount": 1, "tutorialLevels": [1]})",
       "resources/Levels/Levels.json: tutorialLevels: expected at least one of levels 1 to 1"},
      {"Levels/Level 2.json", R"({"name": "Level 2", "children": [{"name": "Road"}]})",
       "resources/Levels/Level 2.json: components: expected a LevelManager"},
      {"Levels/Level 2.json", level2, "resources/Levels/Level 2.json: components[0].fields.gridSize[1]: expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    fs::copy(std::string(IRONROAD_SOURCE_DIR) + "/resources", dir.path() / "resources", fs::copy_options::recursive);
    dir.Write(std::string("resources/") + c.file, c.content);
    const BinaryRun r = RunBinary("--headless --autoplay 3 --frames 30000 --resources " + dir.str() +
                                  "/resources --data-dir " + dir.str() + "/data");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ironroad: autoplay: 3 of 3 levels played"), std::string::npos) << r.output;
  }
}

// A copy of the game taken out of its build directory has no checkout to fall
// back on: every mode that plays stops and says where it looked, the tools that
// need no data keep working, and --resources or a resources folder beside it
// make it play.
TEST(IronroadBinary, ACopyAwayFromItsBuildNeedsItsDataBesideItOrNamed) {
  TempDir dir;
  const fs::path binary = dir.path() / "ironroad";
  fs::copy_file(IRONROAD_BINARY, binary);
  const std::string data = " --data-dir " + dir.str() + "/data";
  const std::string lookedIn = "looked in " + (dir.path() / "resources").string();
  const std::string checkout = std::string(IRONROAD_SOURCE_DIR) + "/resources";
  struct Case {
    std::string arguments;
    int code;
    std::string says;
  };
  const Case alone[] = {
      {"--headless --frames 5", 1, lookedIn},
      {"--frames 1", 1, lookedIn},
      {"--frames 1 --screenshot " + dir.str() + "/shot.png", 1, lookedIn},
      {"--headless --frames 5 --resources " + dir.str(), 1, "holds no SettingsData.json"},
      {"--headless --frames 5 --resources " + checkout, 0, "ironroad: headless: 5 frames"},
      {"--version", 0, "ironroad "},
      {"--help", 0, "usage: ironroad"},
      {"save reset", 0, ""},
  };
  for (const Case& c : alone) {
    const BinaryRun r = RunBinary(c.arguments + data, binary.string());
    EXPECT_EQ(r.code, c.code) << c.arguments << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << ": " << r.output;
    if (c.code == 1) {
      EXPECT_EQ(Lines(r.output), 1) << c.arguments << ": " << r.output;
      EXPECT_NE(r.output.find("--resources DIR"), std::string::npos) << c.arguments << ": " << r.output;
    }
  }

  fs::copy(checkout, dir.path() / "resources", fs::copy_options::recursive);
  const BinaryRun beside = RunBinary("--headless --frames 5" + data, binary.string());
  EXPECT_EQ(beside.code, 0) << beside.output;
  EXPECT_NE(beside.output.find("ironroad: headless: 5 frames"), std::string::npos) << beside.output;
}

// A second game on a data directory would write its own progress over the
// first one's: it says who holds the directory and stops before touching it.
TEST(IronroadBinary, ASecondGameOnADataDirectoryIsRefused) {
  TempDir dir;
  const std::string data = dir.str() + "/data";
  fs::create_directories(data);
  {
    const DirectoryLock firstGame = DirectoryLock::Take(data);
    ASSERT_TRUE(firstGame.held()) << firstGame.message();
    for (const char* mode : {"--headless --autoplay 1", "--headless --frames 5"}) {
      const BinaryRun second = RunBinary(std::string(mode) + " --data-dir " + data);
      EXPECT_EQ(second.code, 3) << mode << ": " << second.output;
      EXPECT_EQ(Lines(second.output), 1) << mode << ": " << second.output;
      EXPECT_NE(second.output.find("the data directory " + data + " is in use by another game"), std::string::npos)
          << second.output;
    }
    EXPECT_FALSE(fs::exists(data + "/save.data"));
    EXPECT_FALSE(fs::exists(data + "/analytics.jsonl"));
  }
  const BinaryRun alone = RunBinary("--headless --autoplay 1 --data-dir " + data);
  EXPECT_EQ(alone.code, 0) << alone.output;
  EXPECT_TRUE(fs::exists(data + "/save.data"));
}

// A run that could not keep its progress does not end as if it had: the
// failure is said once, and the summary line and the exit code carry it. The
// writes fail for real: the file size limit is zero.
TEST(IronroadBinary, AHeadlessRunThatCouldNotSaveSaysSoOnceAndFails) {
  TempDir dir;
  const BinaryRun r = test::RunProgram("sh -c \"trap '' XFSZ; ulimit -f 0; exec " + std::string(IRONROAD_BINARY) +
                                       " --headless --autoplay 2 --data-dir " + dir.str() + "\"");
  EXPECT_EQ(r.code, 1) << r.output;
  size_t said = 0;
  for (size_t at = r.output.find("could not be written"); at != std::string::npos;
       at = r.output.find("could not be written", at + 1))
    ++said;
  EXPECT_EQ(said, 2u) << "the error line and the summary: " << r.output;
  const size_t summary = r.output.find("ironroad: headless: ");
  ASSERT_NE(summary, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the save could not be written: ", summary), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("2 won"), std::string::npos) << r.output;
}

// The events the services keep are debug lines and the event blocks informational
// ones: a player's terminal shows the levels, --verbose shows every event too.
TEST(IronroadBinary, ServiceEventsReachTheTerminalOnlyWithVerbose) {
  TempDir dir;
  const BinaryRun quiet = RunBinary("--headless --autoplay 1 --data-dir " + dir.str() + "/quiet");
  ASSERT_EQ(quiet.code, 0) << quiet.output;
  EXPECT_NE(quiet.output.find("ironroad: level 1 "), std::string::npos) << quiet.output;
  for (const char* noise : {"\"kind\":", "level_start", "levelStart_", "LevelManager: stage"})
    EXPECT_EQ(quiet.output.find(noise), std::string::npos) << noise << " in:\n" << quiet.output;

  const BinaryRun verbose = RunBinary("--headless --autoplay 1 --verbose --data-dir " + dir.str() + "/verbose");
  ASSERT_EQ(verbose.code, 0) << verbose.output;
  for (const char* line : {"[debug] analytics: {\"time\":", "[debug] social: {\"time\":", "[info] level_start"})
    EXPECT_NE(verbose.output.find(line), std::string::npos) << line << " in:\n" << verbose.output;
}

TEST(IronroadBinary, NoDisplaySaysSoAndSuggestsTheOffscreenModes) {
  const std::string dir = ::testing::TempDir() + "ironroad-window-data";
  const BinaryRun r = RunBinary("--frames 1 --data-dir " + dir);
  // A machine with a display may open the window for one frame; without one the
  // message must point at the modes that work.
  if (r.code == 0) GTEST_SKIP() << "a display is available here";
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << r.output;
}

TEST(IronroadBinary, AScreenshotIsDrawnOffscreenWithoutADisplay) {
  TempDir dir;
  const std::string png = dir.str() + "/shot.png";
  const BinaryRun r =
      RunBinary("--size 90x160 --frames 240 --screenshot " + png + " --data-dir " + dir.str() + "/data");
  if (r.code == 2 && r.output.find("no OpenGL") != std::string::npos)
    GTEST_SKIP() << "no GL context could be made here: " << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  // The game scene after its fade-in: road, verge, trees, the HUD's text.
  EXPECT_TRUE(test::IsDrawnPicture(png, 90, 160));
}

TEST(IronroadBinary, TheWindowLoopRunsItsFramesUnderAVirtualDisplay) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string command = "xvfb-run -a -s '-screen 0 600x900x24' " + std::string(IRONROAD_BINARY) +
                              " --frames 20 --data-dir " + dir.str() + " > " + dir.str() + "/out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir.path() / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2 && output.find("no OpenGL") != std::string::npos)
    GTEST_SKIP() << "the virtual display offers no OpenGL 3.3: " << output;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

TEST(IronroadBinary, TheMultisamplingOptionReachesTheWindow) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* value;       // nullptr: no option, the settings file says "off"
    std::vector<std::string> said;  // one of these
  };
  // The virtual display renders in software, so automatic turns it off.
  const Case cases[] = {
      {"auto", {"multisampling: off (software renderer"}},
      {"on", {"multisampling: 4x", "multisampling: off (4x"}},
      {"off", {"multisampling: off (turned off)"}},
      {nullptr, {"multisampling: off (turned off)"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string option = c.value != nullptr ? std::string(" --multisampling ") + c.value : "";
    if (c.value == nullptr) {
      fs::copy(std::string(IRONROAD_SOURCE_DIR) + "/resources", dir.path() / "resources", fs::copy_options::recursive);
      dir.Write("resources/SettingsData.json", R"({"displaySettings": {"multisampling": "off"}})");
      option = " --resources " + dir.str() + "/resources";
    }
    const std::string command = "xvfb-run -a -s '-screen 0 600x900x24' " + std::string(IRONROAD_BINARY) +
                                " --frames 3 --verbose" + option + " --data-dir " + dir.str() + "/data > " + dir.str() +
                                "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir.path() / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2 && output.find("no OpenGL") != std::string::npos)
      GTEST_SKIP() << "the virtual display offers no OpenGL 3.3: " << output;
    const char* shown = c.value != nullptr ? c.value : "from the settings file";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown << ": " << output;
    EXPECT_TRUE(std::any_of(c.said.begin(), c.said.end(), [&](const std::string& s) { return output.find(s) != std::string::npos; }))
        << shown << ": " << output;
  }
}

}  // namespace
