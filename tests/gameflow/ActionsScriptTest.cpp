#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameflow/ActionsScript.h"
#include "support/FrameworkFixture.h"

namespace {

// The framework, the panels and the game manager of a game scene, with relays
// whose every hook writes "<relay> <phase>" into one shared list.
class Relays : public FrameworkFixture {
 protected:
  Scene* scene = nullptr;
  GameManager* game = nullptr;
  std::vector<std::string> heard;

  void SetUp() override {
    FrameworkFixture::SetUp();
    AddBoot();
    scene = &engine->scenes().activeScene();
    AddPanels(*scene, {PanelType::menu, PanelType::game, PanelType::win, PanelType::lose, PanelType::level,
                         PanelType::coins});
  }
  ActionsScript& AddRelay(const std::string& name) {
    auto& relay = scene->CreateEntity(name).Add<ActionsScript>();
    const std::pair<EventHook ActionsScript::*, const char*> hooks[] = {{&ActionsScript::onStart, "onStart"},
                                                                       {&ActionsScript::onPlay, "onPlay"},
                                                                       {&ActionsScript::onEnd, "onEnd"},
                                                                       {&ActionsScript::onWin, "onWin"},
                                                                       {&ActionsScript::onLose, "onLose"}};
    for (const auto& [hook, phase] : hooks)
      (relay.*hook).AddListener([this, name, phase = std::string(phase)] { heard.push_back(name + " " + phase); });
    return relay;
  }
  void AddGame() { game = &scene->CreateEntity("GameManager").Add<GameManager>(); }
};

TEST_F(Relays, EveryRelayHearsThePhasesOfARunInOrder) {
  const struct {
    bool win;
    std::string result;
  } cases[] = {{true, "onWin"}, {false, "onLose"}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    heard.clear();
    AddRelay("A");
    AddRelay("B");
    AddGame();
    Frames(1);
    game->Play();
    Frames(10);
    if (c.win) {
      game->Win();
    } else {
      game->Lose();
    }
    Frames(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"A onStart", "B onStart", "A onPlay", "B onPlay", "A onEnd", "B onEnd",
                                               "A " + c.result, "B " + c.result}))
        << (c.win ? "a won run" : "a lost run");
  }
}

// The game manager raises onStart before its first frame: a relay whose first
// frame comes later has missed it, and hears the rest of the run.
TEST_F(Relays, OnStartReachesOnlyTheRelaysThatStartedBeforeTheGameManager) {
  AddRelay("Before");
  AddGame();
  AddRelay("After");
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"Before onStart"});
  game->Play();
  EXPECT_EQ(heard, (std::vector<std::string>{"Before onStart", "Before onPlay", "After onPlay"}));
}

// A relay's subscriptions end with it: once its entity is gone the phases do
// not reach it, while the others go on hearing them.
TEST_F(Relays, ADestroyedRelayHearsNothingMore) {
  ActionsScript& gone = AddRelay("Gone");
  AddRelay("Kept");
  AddGame();
  Frames(1);
  engine->Destroy(gone.entity());
  Frames(1);
  heard.clear();
  game->Play();
  game->Lose();
  EXPECT_EQ(heard, (std::vector<std::string>{"Kept onPlay", "Kept onEnd", "Kept onLose"}));
}

}  // namespace
