/*
 * Builds a boot entity and, when asked, a game scene on the fixture's engine, then compares what
 * RunState::Of reads back with what was just done to them. One test walks the phase through a
 * chain of runs; the other changes one input of the digest at a time. The game pointer stays null
 * until AddGameScene has run, so a case that plays, wins or loses has to come after that call.
 */
#include "app/RunState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/EventScript.h"
#include "platform/core/StateDigest.h"
#include "support/FrameworkFixture.h"

using namespace StandardAssets;

namespace {

// Stands in for the game objects that will add their state (cars: type, health, place).
class Tracked : public Behaviour, public StateDigest::Part {
 public:
  int health = 10;
  // Health and position both go in, so the rows for a part's value and a part's place below each
  // have something to change.
  void AddTo(StateDigest& digest) const override {
    digest.AddInt(health);
    digest.AddPosition(entity().node().position());
  }
};

class RunStates : public FrameworkFixture {
 protected:
  GameManager* game = nullptr;

  void SetUp() override {
    FrameworkFixture::SetUp();
    SA::Hide::Load();
    Entity& boot = engine->CreateEntity("boot");
    boot.Add<EventScript>();
    boot.Add<SA>();
  }
  // Kept out of SetUp so that a test can still read the phase while there is no game scene.
  void AddGameScene() {
    Scene& s = engine->scenes().activeScene();
    AddPanels(s, {PanelType::menu, PanelType::game, PanelType::win, PanelType::lose});
    game = &s.CreateEntity("GameManager").Add<GameManager>();
    Frames(1);
  }
};

}  // namespace

TEST_F(RunStates, ThePhaseFollowsTheGameManagerAndTheEndPanels) {
  EXPECT_EQ(RunState::Of(*engine).phase, "boot") << "no game scene yet";
  AddGameScene();
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* phase;
  };
  // The rows share one game and run in order, each from the state the last one left: the second
  // garage row takes the game from win back to menu before Play is called again.
  const Case cases[] = {
      {"the garage", [] {}, "menu"},
      {"a run", [&] { game->Play(); }, "run"},
      {"a won run", [&] { game->Win(); }, "win"},
      {"back in the garage", [] { PanelManager::manager->DisableAll(), PanelManager::manager->MenuPanel(); }, "menu"},
      {"the next run", [&] { game->Play(); }, "run"},
      {"a lost run", [&] { game->Lose(); }, "lose"},
  };
  for (const Case& c : cases) {
    c.act();
    Frames(1);
    EXPECT_EQ(RunState::Of(*engine).phase, c.phase) << c.name;
  }
}

TEST_F(RunStates, TheDigestCoversCoinsLevelPhaseAndEveryPartInTheScene) {
  AddGameScene();
  SA::SaveData->coins = 80;
  SA::SaveData->level = 2;
  const RunState start = RunState::Of(*engine);
  // The save holds level 2 and the description says 3: it names the level being played, one more
  // than the saved count.
  EXPECT_EQ(start.Describe(), "phase menu, coins 80, level 3, cars none, driven 0.0 m, digest=" + StateDigest::Hex(start.digest));

  Entity& car = engine->CreateEntity("Car");
  Tracked& tracked = car.Add<Tracked>();
  // Taken again with the car in place, because adding a part changes the digest by itself.
  const uint64_t withCar = RunState::Of(*engine).digest;
  EXPECT_NE(withCar, start.digest);
  struct Case {
    const char* name;
    std::function<void()> change, undo;
  };
  // Each row is undone before the next, so a row differs from withCar in one thing only. No frame
  // runs between a change and the read, so Of has to see the current values.
  const Case cases[] = {
      {"coins", [] { SA::SaveData->coins = 81; }, [] { SA::SaveData->coins = 80; }},
      {"level", [] { SA::SaveData->level = 3; }, [] { SA::SaveData->level = 2; }},
      {"phase", [&] { game->Play(); }, [] { SA::SetIsGame(false); }},
      {"a part's value", [&] { tracked.health = 9; }, [&] { tracked.health = 10; }},
      {"a part's place", [&] { car.node().SetPosition({0.01f, 0, 0}); }, [&] { car.node().SetPosition({}); }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_NE(RunState::Of(*engine).digest, withCar) << c.name;
    c.undo();
    EXPECT_EQ(RunState::Of(*engine).digest, withCar) << c.name << " undone";
  }
}
