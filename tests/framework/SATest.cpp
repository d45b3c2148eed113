#include <gtest/gtest.h>

#include <climits>

#include "framework/SA.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "support/FrameworkFixture.h"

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
    onStart = SA::onStart.Subscribe([this] { heard.push_back("start"); });
    onEnd = SA::onEnd.Subscribe([this](bool win) {
      heard.push_back(std::string(win ? "end win" : "end lose") + " at level " + std::to_string(SA::SaveData->level));
    });
  }
  std::optional<SaveData> FileRecord() {
    auto bytes = AtomicFile::Read(SA::Hide::savePath());
    if (!bytes) return std::nullopt;
    SaveData record;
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

  SA::EndGame(true, 0, false, true);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "end win at level 0"}));  // handlers see the old level
  EXPECT_EQ(SA::SaveData->level, 1);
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

TEST_F(RunState, AWinAtTheLastLevelIndexKeepsIt) {
  SA::SaveData->level = INT_MAX;
  SA::StartGame(false);
  SA::EndGame(true, 0, false, false);
  EXPECT_EQ(SA::SaveData->level, INT_MAX);
  ASSERT_TRUE(FileRecord());
  EXPECT_EQ(FileRecord()->level, INT_MAX);
}

TEST_F(RunState, EndDelayCountsRealTimeEvenAtTimeScaleZero) {
  SA::StartGame(false);
  Time::SetTimeScale(0.0f);
  SA::EndGame(true, 2.5f, false, true);
  Frames(140);  // 2.33 s
  EXPECT_FALSE(Shown(*canvas, PanelType::win));
  Frames(12);
  EXPECT_TRUE(Shown(*canvas, PanelType::win));
}

TEST_F(RunState, HapticGateLetsOneThroughPerTenthOfASecondOfGameTime) {
  Entity& game = engine->CreateEntity("game");
  game.Add<GameManager>();
  Frames(7);  // the gate opens after 0.1 s
  ASSERT_TRUE(GameManager::canPlayHaptic);
  SA::PlayHaptic(SA::HapticTypes::None);  // plays nothing, closes the gate all the same
  SA::PlayHaptic(SA::HapticTypes::Success);
  EXPECT_TRUE(haptics->played.empty());
  Frames(7);
  SA::PlayHaptic(SA::HapticTypes::HeavyImpact);
  SA::PlayHaptic(SA::HapticTypes::HeavyImpact);
  EXPECT_EQ(haptics->played, (std::vector<Haptics::Type>{Haptics::Type::HeavyImpact}));
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_FALSE(GameManager::canPlayHaptic);  // game time stands still
}
