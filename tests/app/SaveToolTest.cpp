#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/SaveTool.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDir.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

struct Outcome {
  int code;
  std::string out, err;
};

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
  ASSERT_FALSE(SaveFile::Decode(*bytes, r));
  EXPECT_EQ(r.level, 7);
  EXPECT_EQ(r.coins, 1200);
  EXPECT_TRUE(r.levelLost);
  EXPECT_EQ(r.cars.ToVector(), (std::vector<int32_t>{3, 4, 0}));

  Outcome show = RunTool({"show"}, dir.str());
  EXPECT_EQ(show.code, 0);
  EXPECT_NE(show.out.find("\"level\": 7"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("\"cars\": [\"Rocket\", \"Plasma\", \"MachineGun\"]"), std::string::npos) << show.out;

  EXPECT_EQ(RunTool({"reset"}, dir.str()).code, 0);
  ASSERT_FALSE(SaveFile::Decode(*AtomicFile::Read(file), r));
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.coins, 50);
}

TEST(SaveTool, BadCommandsKeysAndValuesWriteNothing) {
  TempDir dir;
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
      {{"set", "coins=99999999999"}, "coins: expected a whole number"},
      {{"set", "levelLost=maybe"}, "levelLost: expected true or false"},
      {{"set", "cars=Rocket,Tank"}, "unknown car type \"Tank\""},
      {{"set", "level=3", "oops"}, "expected key=value"},
      {{"show", "level=3"}, "takes no key=value"},
  };
  for (const Case& c : cases) {
    Outcome o = RunTool(c.args, dir.str());
    EXPECT_EQ(o.code, 2) << c.says;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
  }
  EXPECT_FALSE(AtomicFile::Exists(dir.str() + "/save.data"));
}

TEST(SaveTool, AnUnreadableFileIsReportedWithItsOffsetAndLeftAlone) {
  TempDir dir;
  const std::string path = dir.Write("broken.data", std::string("\x00\x01\x00\x00\x00", 5)).string();
  for (auto command : {"show", "set"}) {
    std::vector<std::string_view> args = {command, path};
    if (std::string_view(command) == "set") args.push_back("level=2");
    Outcome o = RunTool(args, dir.str());
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("at byte"), std::string::npos) << o.err;
  }
  EXPECT_EQ(AtomicFile::Read(path)->size(), 5u);
}
