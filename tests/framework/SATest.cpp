/*
 * Drives runs through SA's start and end calls and checks what each leaves behind: the events
 * raised, the level in memory, the record on disk and the panels shown. The fixture collects the
 * events in one list and decodes the save file afresh, so the order of the steps and the agreement
 * of memory and file can both be checked. An end counts only after a start unless it is forced.
 * The last tests step frames to tell the two clocks apart, real time for the delayed end and game
 * time for the haptic gate.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "framework/SA.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"

using StandardAssets::SA;
using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

class RunState : public FrameworkFixture {
 protected:
  Entity* canvas = nullptr;
  std::vector<std::string> heard;
  Subscription onStart, onEnd;

  void SetUp() override {
    FrameworkFixture::SetUp();
    SA::Hide::Load();  // defaults: no file yet
    Entity& host = engine->CreateEntity("host");
    host.Add<SA>();
    canvas = &AddPanels(engine->scenes().activeScene(),
                        {PanelType::menu, PanelType::game, PanelType::win, PanelType::lose, PanelType::level, PanelType::coins});
    Frames(1);
    // Subscribing after the first frame keeps anything raised during start-up out of the list.
    onStart = SA::onStart.Subscribe([this] { heard.push_back("start"); });
    // The level is read at the moment of the event, which pins the order: a win raises its event
    // first and advances the level afterwards.
    onEnd = SA::onEnd.Subscribe([this](bool win) {
      heard.push_back(std::string(win ? "end win" : "end lose") + " at level " + std::to_string(SA::SaveData->level));
    });
  }
  std::optional<SaveData> FileRecord() {
    auto bytes = AtomicFile::Read(SA::Hide::savePath());
    if (!bytes) return std::nullopt;
    SaveData record;
    // Decode returns a problem when it fails and nothing when it succeeds, so a true result here
    // means the file is unusable.
    if (SaveFile::Decode(*bytes, record)) return std::nullopt;
    return record;
  }
};

}  // namespace

TEST_F(RunState, StartAndEndFollowTheRunStateTable) {
  SA::StartGame(true);
  SA::StartGame(true);  // refused: no second event
  EXPECT_TRUE(SA::IsGame());
  EXPECT_FALSE(Shown(*canvas, PanelType::menu));
  EXPECT_TRUE(Shown(*canvas, PanelType::game));

  // The arguments, as the tests use them, are the result, the delay in seconds, whether to end
  // even while idle, and whether to show the result panel.
  SA::EndGame(true, 0, false, true);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "end win at level 0"}));  // handlers see the old level
  EXPECT_EQ(SA::SaveData->level, 1);
  // Stops the test if there is no readable file, since the next line dereferences the optional.
  ASSERT_TRUE(FileRecord());
  EXPECT_EQ(FileRecord()->level, 1);
  EXPECT_TRUE(Shown(*canvas, PanelType::win));
  EXPECT_FALSE(Shown(*canvas, PanelType::game));

  SA::EndGame(false, 0, false, true);  // idle: refused
  EXPECT_EQ(heard.size(), 2u);

  SA::EndGame(true, 0, true, false);  // forced while idle: raised and saved, no panel
  EXPECT_EQ(heard.back(), "end win at level 1");
  EXPECT_EQ(FileRecord()->level, 2);

  SA::StartGame(false);
  SA::EndGame(false, 0, false, true);  // a loss neither advances nor writes
  EXPECT_EQ(SA::SaveData->level, 2);
  EXPECT_EQ(FileRecord()->level, 2);
  EXPECT_TRUE(Shown(*canvas, PanelType::lose));
}

// One more than INT_MAX would overflow a signed int, which is undefined behaviour, so the level
// has to stay put while the win is still saved.
TEST_F(RunState, AWinAtTheLastLevelIndexKeepsIt) {
  SA::SaveData->level = INT_MAX;
  SA::StartGame(false);
  SA::EndGame(true, 0, false, false);
  EXPECT_EQ(SA::SaveData->level, INT_MAX);
  ASSERT_TRUE(FileRecord());
  EXPECT_EQ(FileRecord()->level, INT_MAX);
}

// The save file's place taken by a directory makes every real write fail (even
// for root) until it goes: the failure is said once, its end once.
TEST_F(RunState, ASaveThatStopsWorkingIsSaidOnceAndOnceMoreWhenItWorksAgain) {
  namespace fs = std::filesystem;
  const std::string path = SA::Hide::savePath();
  // Each run ends at once and without a panel, and raises the level by one.
  auto winRuns = [](int runs) {
    for (int i = 0; i < runs; ++i) {
      SA::StartGame(false);
      SA::EndGame(true, 0, false, false);  // two writes a win
    }
  };
  LogCapture log;
  auto errors = [&] {
    int n = 0;
    for (const LogCapture::Line& l : log.lines()) n += l.level == Log::Level::Error && l.text.find("could not be written") != std::string::npos;
    return n;
  };
  winRuns(1);
  ASSERT_EQ(errors(), 0);
  EXPECT_EQ(SA::SaveFault(), "");

  fs::remove(path);
  // The entry inside keeps the directory from being empty, so neither a rename over it nor a plain
  // remove can clear the path.
  fs::create_directories(path + "/in-the-way");
  // Three wins make six failing writes, yet only one error may be logged.
  winRuns(3);
  EXPECT_EQ(errors(), 1) << log.Text(Log::Level::Error);
  EXPECT_NE(SA::SaveFault().find(path), std::string::npos) << SA::SaveFault();
  EXPECT_FALSE(log.Contains("saving works again"));

  fs::remove_all(path);
  winRuns(2);
  EXPECT_EQ(errors(), 1);
  int again = 0;
  for (const LogCapture::Line& l : log.lines()) again += l.text.find("saving works again") != std::string::npos;
  EXPECT_EQ(again, 1);
  EXPECT_EQ(SA::SaveFault(), "");
  ASSERT_TRUE(FileRecord());
  // One win before the fault, three during it and two after make 6: levels won while saving failed
  // stay in memory and reach the file with the next write that works.
  EXPECT_EQ(FileRecord()->level, 6);

  fs::remove(path);
  fs::create_directories(path + "/in-the-way");
  winRuns(1);
  EXPECT_EQ(errors(), 2);  // a new failure is said again
  EXPECT_NE(SA::SaveFault(), "");
}

TEST_F(RunState, EndDelayCountsRealTimeEvenAtTimeScaleZero) {
  SA::StartGame(false);
  Time::SetTimeScale(0.0f);
  SA::EndGame(true, 2.5f, false, true);
  // At 60 frames a second the 2.5 s delay is 150 frames, so 140 fall short of it and the 12 that
  // follow reach 152.
  Frames(140);  // 2.33 s
  EXPECT_FALSE(Shown(*canvas, PanelType::win));
  Frames(12);
  EXPECT_TRUE(Shown(*canvas, PanelType::win));
}

TEST_F(RunState, HapticGateLetsOneThroughPerTenthOfASecondOfGameTime) {
  Entity& game = engine->CreateEntity("game");
  game.Add<GameManager>();
  // Six frames come to just 0.1 s, so the seventh puts the gate clearly past its limit.
  Frames(7);  // the gate opens after 0.1 s
  ASSERT_TRUE(GameManager::canPlayHaptic);
  SA::PlayHaptic(SA::HapticTypes::None);  // plays nothing, closes the gate all the same
  // Refused because the None before it closed the gate in the same frame. Were it let through, the
  // played list would not be empty.
  SA::PlayHaptic(SA::HapticTypes::Success);
  EXPECT_TRUE(haptics->played.empty());
  Frames(7);
  SA::PlayHaptic(SA::HapticTypes::HeavyImpact);
  SA::PlayHaptic(SA::HapticTypes::HeavyImpact);
  EXPECT_EQ(haptics->played, (std::vector<Haptics::Type>{Haptics::Type::HeavyImpact}));
  Time::SetTimeScale(0.0f);
  // Half a second of real time, five times what the gate needs, but the game clock does not
  // advance.
  Frames(30);
  EXPECT_FALSE(GameManager::canPlayHaptic);  // game time stands still
}
