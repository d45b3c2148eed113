#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ResourceLoader.h"
#include "gameflow/ActionsScript.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/effects/Emitter.h"
#include "presentation/CameraShake.h"
#include "presentation/ScreenFlash.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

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

  // Reads the template files written into a fresh resource folder and builds
  // the one named, the way a car is bought in the garage after the scene has started.
  TempDir resources;
  Entity& Build(const std::string& name) {
    const Template* made = ResourceLoader::FindTemplate(name);
    EXPECT_NE(made, nullptr) << name;
    return engine->Instantiate(*made);
  }
};

// Every call kind on a tree of its own: the exhaust a car runs while the run
// lasts, a sign the end hides and the result shows or hides again (in the
// order the data lists the calls), a shake and a flash for a loss, and a mark
// put where the scene's goal is.
const char* kEffects = R"({
  "name": "Effects",
  "components": [{"type": "ActionsScript", "fields": {
    "onPlay": [{"target": "Exhaust", "call": "Play"}],
    "onEnd": [{"target": "Exhaust", "call": "Stop"}, {"target": "Sign", "call": "Hide"}],
    "onWin": [{"target": "Sign", "call": "Show"}, {"target": "Mark", "call": "Show", "at": "/Goal"}],
    "onLose": [{"target": "Shaker", "call": "Shake"}, {"target": "Flash", "call": "Flash"},
               {"target": "Sign", "call": "Show"}, {"target": "Sign", "call": "Hide"}]}}],
  "children": [
    {"name": "Exhaust", "children": [{"name": "Puff", "components": [{"type": "Emitter", "fields": {
      "playOnAwake": false, "looping": true, "ratePerSecond": 30, "randomSeed": 3}}]}]},
    {"name": "Sign"},
    {"name": "Mark", "active": false},
    {"name": "Shaker", "components": [{"type": "CameraShake"}]},
    {"name": "Flash", "components": [{"type": "ScreenFlash", "fields": {"image": "Flash/Image"}}],
     "children": [{"name": "Image", "active": false, "components": [{"type": "UiImage", "fields": {"pointerTarget": false}}]}]}
  ]
})";

// A refused call name and a target without what its call needs: one line each,
// and both left out while the calls around them keep their order.
const char* kFaulty = R"({
  "name": "Faulty",
  "components": [{"type": "ActionsScript", "fields": {
    "onWin": [{"target": "A", "call": "Show"}, {"target": "A", "call": "Explode"}, {"target": "B", "call": "Hide"},
              {"target": "B", "call": "Shake"}]}}],
  "children": [{"name": "A", "active": false}, {"name": "B"}]
})";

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

namespace {

TEST_F(Relays, TheDataListsCallsPerHookAndLeavesOutARefusedNameAndATargetWithoutItsComponent) {
  resources.Write("templates/Faulty.json", kFaulty);
  LogCapture log;
  ResourceLoader::LoadAll(resources.str());
  AddGame();
  Frames(1);
  Entity& faulty = Build("Faulty");
  Frames(1);

  auto* relay = faulty.Get<ActionsScript>();
  ASSERT_NE(relay, nullptr);
  using M = ActionsScript::Method;
  ASSERT_EQ(relay->onWinCalls.size(), 4u);
  const struct {
    const char* target;
    M method;
  } bound[] = {{"A", M::Show}, {"A", M::none}, {"B", M::Hide}, {"B", M::Shake}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(relay->onWinCalls[i].target, faulty.FindChild(bound[i].target)) << i;
    EXPECT_EQ(relay->onWinCalls[i].method, bound[i].method) << i;
  }
  EXPECT_TRUE(relay->onPlayCalls.empty());

  const std::string errors = log.Text(Log::Level::Error);
  EXPECT_TRUE(log.Contains("resources/templates/Faulty.json: components[0].fields.onWin[1].call: expected one of \"Play\", "
                           "\"Stop\", \"Show\", \"Hide\", \"Shake\", \"Flash\""))
      << errors;
  EXPECT_TRUE(log.Contains("Faulty: onWin[3]: the target has no camera shake; the call is left out")) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "two lines, one per fault:\n" << errors;

  // What is left runs in order: A shown, B hidden, and nothing in between fails.
  game->Play();
  game->Win();
  EXPECT_TRUE(faulty.FindChild("A")->activeSelf());
  EXPECT_FALSE(faulty.FindChild("B")->activeSelf());
}

TEST_F(Relays, ARelayBuiltAfterTheSceneStartedRunsItsCallsOnAWinAndOnALoss) {
  resources.Write("templates/Effects.json", kEffects);
  LogCapture log;
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "a won run" : "a lost run");
    TearDown();
    SetUp();
    ResourceLoader::LoadAll(resources.str());
    scene->CreateEntity("Main Camera").Add<Camera>().isMain = true;
    scene->CreateEntity("Goal").node().SetPosition({2, 0, 40});
    AddGame();
    Frames(2);
    Entity& effects = Build("Effects");
    Frames(1);
    auto* exhaust = effects.FindChild("Exhaust/Puff")->Get<Emitter>();
    Entity& sign = *effects.FindChild("Sign");
    Entity& mark = *effects.FindChild("Mark");
    auto* shake = effects.FindChild("Shaker")->Get<CameraShake>();
    auto* flash = effects.FindChild("Flash")->Get<ScreenFlash>();
    EXPECT_FALSE(exhaust->isPlaying());

    game->Play();
    Frames(30);
    EXPECT_TRUE(exhaust->isEmitting());
    EXPECT_GT(exhaust->particleCount(), 0);

    if (win)
      game->Win();
    else
      game->Lose();
    EXPECT_FALSE(exhaust->isEmitting()) << "the end stops the exhaust";
    EXPECT_GT(exhaust->particleCount(), 0) << "stopped, not cleared: the last puffs fade on their own";
    // The end hid the sign; a win shows it again, a loss shows and hides it in turn.
    EXPECT_EQ(sign.activeSelf(), win);
    EXPECT_EQ(mark.activeSelf(), win);
    if (win) ExpectVec(mark.node().position(), {2, 0, 40});
    EXPECT_EQ(shake->isShaking(), !win);
    EXPECT_EQ(flash->isFlashing(), !win);
    EXPECT_EQ(effects.FindChild("Flash/Image")->activeSelf(), !win);
  }
  EXPECT_EQ(log.Text(Log::Level::Error), "");
}

}  // namespace
