/*
 * Drives a GameManager through won, lost and never-started runs and checks what each leaves
 * behind: the phase events in order, the social and analytics calls, the save record on disk and
 * the panels on screen. The fixture sets known save data before the first frame and notes each
 * phase as its event arrives; the tests then call Play, Win or Lose and compare. Some tests also
 * listen to the run-end event, to see the file at a moment that is over once Win or Lose returns.
 * The last test needs no engine and checks how event names and debug text are built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "framework/EventScript.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "support/FrameworkFixture.h"

using namespace StandardAssets;

namespace {

std::string Text(const EventValue& v) { return EventScript::Params::ToText(v); }

// Keeps the order of the fields, so comparing the result with a list pins the order of the
// reported parameters as well as their names.
std::vector<std::string> Keys(const std::vector<EventField>& fields) {
  std::vector<std::string> keys;
  for (auto& f : fields) keys.push_back(f.first);
  return keys;
}

// Returns the first match. A missing key gives a visible marker, so a failed comparison shows that
// the field was not there rather than that it was empty.
std::string ValueOf(const std::vector<EventField>& fields, const std::string& key) {
  for (auto& f : fields)
    if (f.first == key) return Text(f.second);
  return "<absent>";
}

class Game : public FrameworkFixture {
 protected:
  GameManager* game = nullptr;
  Entity* canvas = nullptr;
  std::vector<std::string> phases;
  int writes = 0;

  void SetUp() override {
    FrameworkFixture::SetUp();
    SA::Hide::Load();
    // The saved level counts from zero and the reports from one, so 4 appears as level_number 5.
    // Play counts its own start before reporting, so 9 earlier starts appear as level_count 10.
    SA::SaveData->level = 4;
    SA::SaveData->levelStarts = 9;
    Entity& boot = engine->CreateEntity("boot");
    boot.Add<EventScript>();
    boot.Add<SA>();
    Scene& s = engine->scenes().activeScene();
    canvas = &AddPanels(s, {PanelType::menu, PanelType::game, PanelType::win, PanelType::lose, PanelType::level,
                            PanelType::coins});
    game = &s.CreateEntity("GameManager").Add<GameManager>();
    // The handlers have to be in place before the frame at the end of SetUp, because onStart is
    // raised in that frame and the tests expect it as the first phase.
    for (auto* e : {&GameManager::onStart, &GameManager::onPlay, &GameManager::onEnd, &GameManager::onWin,
                    &GameManager::onLose}) {
      // The events are told apart by address. The name points at a string literal, so the handler
      // can keep the bare pointer after this loop has ended.
      const char* name = e == &GameManager::onStart  ? "onStart"
                         : e == &GameManager::onPlay ? "onPlay"
                         : e == &GameManager::onEnd  ? "onEnd"
                         : e == &GameManager::onWin  ? "onWin"
                                                     : "onLose";
      // The handler writes into this fixture, so the subscription must not outlive it; it is
      // handed to the SA component on the boot entity.
      boot.Get<SA>()->Own(e->Subscribe([this, name] { phases.push_back(name); }));
    }
    Frames(1);
  }
  // Reads the disk anew on each call, so it shows what was written and not what SA::SaveData holds
  // in memory. The result is empty if there is no file or if Decode returns a true value, which
  // means failure here.
  std::optional<SaveData> FileRecord() {
    auto bytes = AtomicFile::Read(SA::Hide::savePath());
    SaveData r;
    if (!bytes || SaveFile::Decode(*bytes, r)) return std::nullopt;
    return r;
  }
};

}  // namespace

TEST_F(Game, AWonRunReportsItsMapsAndSavesTwice) {
  EXPECT_EQ(phases, (std::vector<std::string>{"onStart"}));
  game->Play();
  EXPECT_TRUE(Shown(*canvas, PanelType::game));
  ASSERT_EQ(social->calls.size(), 1u);
  EXPECT_EQ(social->calls[0].name, "levelStart");
  EXPECT_EQ(Keys(social->calls[0].parameters),
            (std::vector<std::string>{"level_number", "level_name", "level_count", "level_loop", "level_random", "level_type"}));
  EXPECT_EQ(ValueOf(social->calls[0].parameters, "level_number"), "5");
  EXPECT_EQ(ValueOf(social->calls[0].parameters, "level_count"), "10");
  EXPECT_EQ(ValueOf(social->calls[0].parameters, "level_random"), "False");
  ASSERT_EQ(analytics->calls.size(), 1u);
  // The event name carries the level number padded to four digits: saved level 4 gives 0005.
  EXPECT_EQ(analytics->calls[0].what + " " + analytics->calls[0].name, "start levelStart_0005");

  Frames(90);  // 1.5 s of play
  // The first write comes from the run-end handler, before the level goes up.
  std::optional<SaveData> firstWrite;
  // Subscribed last, so that the record is read after the saving handler has run but before Win
  // moves on: level is still 4, while levelStarts is already 10.
  Subscription afterEndHandlers = SA::onEnd.Subscribe([&](bool) { firstWrite = FileRecord(); });
  game->Win();
  ASSERT_TRUE(firstWrite);
  EXPECT_EQ(firstWrite->level, 4);
  EXPECT_EQ(firstWrite->levelStarts, 10);
  EXPECT_EQ(phases, (std::vector<std::string>{"onStart", "onPlay", "onEnd", "onWin"}));
  ASSERT_EQ(social->calls.size(), 2u);
  const auto& finish = social->calls[1].parameters;
  EXPECT_EQ(social->calls[1].name, "levelFinish");
  EXPECT_EQ(Keys(finish), (std::vector<std::string>{"level_number", "level_name", "level_count", "level_loop", "result",
                                                    "continue", "level_random", "level_type", "progress", "time"}));
  EXPECT_EQ(ValueOf(finish, "result"), "win");
  EXPECT_EQ(ValueOf(finish, "level_count"), "10");
  EXPECT_EQ(ValueOf(finish, "progress"), "100");
  // The 90 frames last 1.5 seconds; the report holds whole seconds, cut down to 1.
  EXPECT_EQ(ValueOf(finish, "time"), "1");
  EXPECT_EQ(analytics->calls.back().what + " " + analytics->calls.back().name, "complete levelComplete_0005");
  // The second write holds the raised level. The start count stays at 10, since only Play adds to
  // it.
  ASSERT_TRUE(FileRecord());
  EXPECT_EQ(FileRecord()->level, 5);
  EXPECT_EQ(FileRecord()->levelStarts, 10);
  EXPECT_FALSE(FileRecord()->levelLost);
  EXPECT_TRUE(Shown(*canvas, PanelType::win));
  EXPECT_TRUE(Shown(*canvas, PanelType::coins));
  EXPECT_FALSE(Shown(*canvas, PanelType::level));
}

// Counts read from a save file can hold the largest int: a run reports and keeps them there
// instead of wrapping round to negative numbers.
TEST_F(Game, CountsAtTheLargestIntStayThere) {
  constexpr int kMost = std::numeric_limits<int>::max();
  SA::SaveData->level = kMost;
  SA::SaveData->levelStarts = kMost;
  // Play would add one to the start count and report the level plus one; both have to stop at the
  // limit. Win below would raise the level in the same way.
  game->Play();
  ASSERT_EQ(social->calls.size(), 1u);
  EXPECT_EQ(ValueOf(social->calls[0].parameters, "level_number"), std::to_string(kMost));
  EXPECT_EQ(ValueOf(social->calls[0].parameters, "level_count"), std::to_string(kMost));
  game->Win();
  EXPECT_EQ(SA::SaveData->level, kMost);
  EXPECT_EQ(SA::SaveData->levelStarts, kMost);
}

TEST_F(Game, ALostRunKeepsTheLevelAndSavesTheLoss) {
  game->Play();
  // Remove the file right after the run-end handler wrote it: nothing writes it again.
  bool written = false;
  Subscription afterEndHandlers = SA::onEnd.Subscribe([&](bool) {
    auto record = FileRecord();
    written = record && record->levelLost && record->level == 4;
    std::filesystem::remove(SA::Hide::savePath());
  });
  game->Lose();
  EXPECT_TRUE(written);
  // A second save after the run-end handlers would have created the file again. A loss does not
  // change the level, so one write is enough, unlike a win.
  EXPECT_FALSE(FileRecord());
  EXPECT_EQ(phases, (std::vector<std::string>{"onStart", "onPlay", "onEnd", "onLose"}));
  EXPECT_EQ(ValueOf(social->calls.back().parameters, "result"), "lose");
  EXPECT_EQ(ValueOf(social->calls.back().parameters, "progress"), "100");
  EXPECT_EQ(analytics->calls.back().name, "levelFail_0005");
  EXPECT_EQ(SA::SaveData->level, 4);
  EXPECT_TRUE(SA::SaveData->levelLost);
  EXPECT_TRUE(Shown(*canvas, PanelType::lose));
}

// Without Play there is no run to finish: onEnd and onWin are still raised, but the level stays at
// 4 and no file appears. The check relies on the save path being empty when the test starts.
TEST_F(Game, WinWithoutARunRaisesThePhasesButSavesNothing) {
  game->Win();
  EXPECT_FALSE(FileRecord());
  EXPECT_EQ(SA::SaveData->level, 4);
  EXPECT_EQ(phases, (std::vector<std::string>{"onStart", "onEnd", "onWin"}));
}

// Padding fills up to four digits and never cuts: 7 becomes 0007 and 12345 stays whole. The debug
// block puts the name first, then one line per parameter in the order added; a null map leaves the
// name line alone.
TEST(EventScript, NamesAndDebugBlocks) {
  EXPECT_EQ(EventScript::PaddedName("levelComplete_", 7), "levelComplete_0007");
  EXPECT_EQ(EventScript::PaddedName("levelStart_", 12345), "levelStart_12345");
  EventScript::Params map;
  map.Add("level_number", 1);
  map.Add("level_name", 1);
  map.Add("level_count", 1);
  map.Add("level_loop", 1);
  map.Add("level_random", "False");
  map.Add("level_type", "normal");
  EXPECT_EQ(EventScript::DebugBlock("level_start", &map),
            "level_start\nlevel_number = 1\nlevel_name = 1\nlevel_count = 1\nlevel_loop = 1\nlevel_random = False\n"
            "level_type = normal\n");
  EXPECT_EQ(EventScript::DebugBlock("tutorial", nullptr), "tutorial\n");
}
