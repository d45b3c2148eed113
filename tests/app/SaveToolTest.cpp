/*
 * Calls SaveTool::Run in the test's own process on temporary directories and checks three things:
 * the exit code, the text on each stream and the save file left behind. Code 0 means done, 1 a
 * file that cannot be read, 2 a bad command line and 3 a directory held by a running game. Saves
 * are read back through AtomicFile and SaveFile::Decode instead of the tool's own show, so a
 * mistake shared by set and show would not go unnoticed. Each test has a directory of its own, so
 * no save carries over from one test to another.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "app/SaveTool.h"
#include "framework/SaveFields.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DirectoryLock.h"
#include "support/TempDir.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFields;
using StandardAssets::SaveFile;

namespace {

struct Outcome {
  int code;
  std::string out, err;
};

// Keeps the two streams apart, so a test can tell a report on err from the record on out. The
// arguments are views: the strings behind them must outlive the call.
Outcome RunTool(std::vector<std::string_view> args, const std::string& dataDir) {
  std::ostringstream out, err;
  int code = SaveTool::Run(args, dataDir, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace

TEST(SaveTool, SetShowAndResetWorkOnTheSaveInTheDataDirectory) {
  TempDir dir;
  std::string file = dir.str() + "/save.data";
  Outcome set = RunTool({"set", "level=7", "coins=1200", "levelLost=true", "cars=Rocket,Plasma,MachineGun"}, dir.str());
  ASSERT_EQ(set.code, 0) << set.err;
  auto bytes = AtomicFile::Read(file);
  ASSERT_TRUE(bytes);
  SaveData r;
  // Decode's result tests true when decoding fails, so ASSERT_FALSE here asks for a good read.
  ASSERT_FALSE(SaveFile::Decode(*bytes, r));
  EXPECT_EQ(r.level, 7);
  EXPECT_EQ(r.coins, 1200);
  EXPECT_TRUE(r.levelLost);
  // The file stores cars as numbers in the order given: Rocket is 3, Plasma 4 and MachineGun 0.
  EXPECT_EQ(r.cars.ToVector(), (std::vector<int32_t>{3, 4, 0}));

  Outcome show = RunTool({"show"}, dir.str());
  EXPECT_EQ(show.code, 0);
  EXPECT_NE(show.out.find("\"level\": 7"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("\"cars\": [\"Rocket\", \"Plasma\", \"MachineGun\"]"), std::string::npos) << show.out;

  EXPECT_EQ(RunTool({"reset"}, dir.str()).code, 0);
  // The same r is decoded into again, so the 7 and 1200 from before must be overwritten by the
  // reset record's 0 and 50.
  ASSERT_FALSE(SaveFile::Decode(*AtomicFile::Read(file), r));
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.coins, 50);
}

TEST(SaveTool, BadCommandsKeysAndValuesWriteNothing) {
  TempDir dir;
  // A save that cannot be read: a bad word is reported before the file is looked at.
  std::filesystem::create_directory(dir.path() / "save.data");
  struct Case {
    std::vector<std::string_view> args;
    const char* says;
  };
  const Case cases[] = {
      {{}, "needs a command"},
      {{"delete"}, "unknown save command"},
      {{"set"}, "at least one key=value"},
      {{"set", "lives=3"}, "unknown key \"lives\""},
      {{"set", "level=seven"}, "level: expected a whole number"},
      {{"set", "coins=99999999999"}, "coins: 99999999999 is out of range (0 to 2147483647)"},
      {{"set", "coins=2147483648"}, "coins: 2147483648 is out of range (0 to 2147483647)"},
      {{"set", "level=-1"}, "level: -1 is out of range (0 to 2147483647)"},
      {{"set", "coins"}, "coins: missing value"},
      {{"set", "coins", "level=3"}, "coins: missing value"},
      {{"set", "level=3", "coins"}, "coins: missing value"},
      {{"show", "coins"}, "\"coins\" is a key"},
      {{"set", "levelLost=maybe"}, "levelLost: expected true or false"},
      {{"set", "cars=Rocket,Tank"}, "unknown car type \"Tank\""},
      {{"set", "level=3", "oops"}, "expected key=value"},
      {{"show", "level=3"}, "takes no key=value"},
  };
  // Code 2 rather than 1 shows that the words were judged first: reading the directory that stands
  // in for the save would have given 1.
  for (const Case& c : cases) {
    Outcome o = RunTool(c.args, dir.str());
    EXPECT_EQ(o.code, 2) << c.says;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
  }
  // The directory still has this name, so the check relies on Exists not counting a directory as a
  // file. It would fail if a command had put a save there.
  EXPECT_FALSE(AtomicFile::Exists(dir.str() + "/save.data"));
}

TEST(SaveTool, AnUnreadableFileIsReportedWithItsOffsetAndLeftAlone) {
  TempDir dir;
  // The length is given because the bytes begin with a zero: without it the string would end there
  // and the file would be empty.
  const std::string path = dir.Write("broken.data", std::string("\x00\x01\x00\x00\x00", 5)).string();
  for (auto command : {"show", "set"}) {
    std::vector<std::string_view> args = {command, path};
    // A set without any key=value is a bad command line and would end with code 2 before the file
    // was read.
    if (std::string_view(command) == "set") args.push_back("level=2");
    Outcome o = RunTool(args, dir.str());
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("at byte"), std::string::npos) << o.err;
  }
  EXPECT_EQ(AtomicFile::Read(path)->size(), 5u);
}

TEST(SaveTool, APathThatIsNotARegularFileIsReportedAsSuch) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* says;
  };
  // Opening a FIFO to read can wait for a writer for ever, and /dev/zero never ends. The tool has
  // to look at the kind of file before it reads, or this test would hang.
  const Case cases[] = {
      {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "a directory, not a regular file"},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "a FIFO, not a regular file"},
      {"a link to an endless device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "a symbolic link to a character device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, since every case makes its own thing under the same name,
    // save.data.
    TempDir dir;
    const std::string path = dir.str() + "/save.data";
    c.make(path);
    // The path is reached in two ways, as the default in the data directory and as a file
    // argument, and set must report it just as show does.
    for (std::vector<std::string_view> args : {std::vector<std::string_view>{"show"},
                                               std::vector<std::string_view>{"show", path},
                                               std::vector<std::string_view>{"set", "level=2"}}) {
      Outcome o = RunTool(args, dir.str());
      EXPECT_EQ(o.code, 1) << o.err;
      EXPECT_NE(o.err.find(path + ": " + c.says), std::string::npos) << o.err;
      // Something does exist at the path, so it must not be described as a missing save.
      EXPECT_EQ(o.err.find("no save file"), std::string::npos) << o.err;
      EXPECT_TRUE(o.out.empty()) << o.out;
    }
  }
}

TEST(SaveTool, AFileArgumentIsTheFirstWordThatIsNeitherKeyNorKeyValue) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "x=y");
  // A path holding '=' and a file named like a key are files all the same.
  for (const std::string& file : {dir.str() + "/x=y/save.data", dir.str() + "/coins"}) {
    SCOPED_TRACE(file);
    Outcome o = RunTool({"set", file, "coins=7"}, dir.str());
    ASSERT_EQ(o.code, 0) << o.err;
    SaveData r;
    ASSERT_FALSE(SaveFile::Decode(*AtomicFile::Read(file), r));
    EXPECT_EQ(r.coins, 7);
  }
  // A file argument replaces the default path, so the data directory itself must not gain a save.
  EXPECT_FALSE(AtomicFile::Exists(dir.str() + "/save.data"));
}

// A game that holds the directory writes its own record over any change at its
// next save: set and reset refuse, show still reads.
TEST(SaveTool, SetAndResetRefuseWhileAGameHoldsTheDirectory) {
  TempDir dir;
  const std::string file = dir.str() + "/save.data";
  // Written before the lock is taken; afterwards the same command would be refused with code 3.
  ASSERT_EQ(RunTool({"set", "coins=70"}, dir.str()).code, 0);
  const std::vector<uint8_t> before = *AtomicFile::Read(file);
  // Stays in scope to the end of the test, so the directory is held during every case below.
  const DirectoryLock game = DirectoryLock::Take(dir.str());
  ASSERT_TRUE(game.held()) << game.message();
  // This directory lies inside the held one, yet set may write there: the lock covers a directory
  // itself and not those below it.
  const std::string other = dir.str() + "/other/save.data";
  std::filesystem::create_directory(dir.path() / "other");
  struct Case {
    std::vector<std::string_view> args;
    int code;
  };
  const Case cases[] = {
      {{"set", "coins=5"}, 3},
      {{"set", file, "coins=5"}, 3},
      {{"reset"}, 3},
      {{"show"}, 0},
      {{"set", other, "coins=5"}, 0},  // another directory: no game there
  };
  for (const Case& c : cases) {
    Outcome o = RunTool(c.args, dir.str());
    EXPECT_EQ(o.code, c.code) << c.args[0] << ": " << o.err;
    if (c.code == 3) {
      EXPECT_NE(o.err.find("the data directory " + dir.str() + " is in use by another game"), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("nothing was written"), std::string::npos) << o.err;
    }
  }
  // Compares the whole file, so a refused command may not even rewrite the same coins in other
  // bytes.
  EXPECT_EQ(*AtomicFile::Read(file), before);
}

// The bounds the tool holds a value to are the ones the boot holds the file to:
// one table, read by both.
TEST(SaveTool, EveryCountIsHeldToItsFieldsBoundsBothWhenSetAndWhenRead) {
  for (const SaveFields::Field& f : SaveFields::kFields) {
    if (f.kind != SaveFields::Kind::count) continue;
    SCOPED_TRACE(std::string(f.name));
    TempDir dir;
    // The subtraction is done in 64 bits, so it cannot overflow even at the smallest 32-bit bound.
    // For level, whose least is 0, this gives level=-1.
    const std::string below = std::string(f.name) + "=" + std::to_string(int64_t{f.least} - 1);
    const std::string least = std::string(f.name) + "=" + std::to_string(f.least);
    EXPECT_EQ(RunTool({"set", below}, dir.str()).code, 2);
    EXPECT_EQ(RunTool({"set", least}, dir.str()).code, 0);

    SaveData crafted;
    // f.count is a pointer to a member, so this sets whichever count the table row names.
    crafted.*f.count = -1000000;
    // Written past the tool, because set would refuse a value below the bound.
    ASSERT_TRUE(AtomicFile::Replace(dir.str() + "/save.data", SaveFile::Encode(crafted)));
    Outcome show = RunTool({"show"}, dir.str());
    // Unlike set, reading does not fail on a count out of bounds: show warns on err, prints the
    // bound it uses instead on out, and still ends with 0.
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_NE(show.err.find("save.data: " + std::string(f.name) + ": -1000000 is below 0, using 0"), std::string::npos)
        << show.err;
    // The comma ends the match at the whole value, so a longer number that starts with 0 would not
    // pass.
    EXPECT_NE(show.out.find("\"" + std::string(f.name) + "\": 0,"), std::string::npos) << show.out;
  }
}

// The label of the level being played counts from one; the field counts the
// levels completed, and both help and show say so.
TEST(SaveTool, HelpAndShowSayThatLevelCountsTheLevelsCompleted) {
  TempDir dir;
  ASSERT_EQ(RunTool({"set", "level=4"}, dir.str()).code, 0);
  Outcome show = RunTool({"show"}, dir.str());
  // The saved 4 is printed as it is, and levelShown is 4 + 1 = 5. The match spans the line break,
  // so the two must stand next to each other in this order.
  EXPECT_NE(show.out.find("\"level\": 4,\n  \"levelShown\": 5,"), std::string::npos) << show.out;
  Outcome help = RunTool({"help"}, dir.str());
  EXPECT_NE(help.out.find("the number of levels completed"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("level=4 plays LEVEL 5"), std::string::npos) << help.out;
}
