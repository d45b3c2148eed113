/*
 * Drives scene loading through an engine whose two registered scenes each create one entity that
 * writes its lifecycle hooks to a shared journal. A load is only a request: the tests call
 * LoadScene or LoadSceneAsync, then Step, and look at the active scene, the surviving entities and
 * the journal. The last test is separate and checks the lookup of resources by name and type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "support/LogCapture.h"
#include "support/Recorder.h"

namespace {

struct SceneFixture : ::testing::Test {
  std::vector<std::string> journal;  // outlives the engine, whose shutdown still notes hooks into it
  Engine engine;
  void SetUp() override {
    // The builder runs when its scene is loaded, not here, and reaches the journal through the
    // captured fixture.
    engine.scenes().Register(0, "Boot", [this](Scene& s) { s.CreateEntity("boot").Add<Recorder>(journal, "boot"); });
    engine.scenes().Register(1, "Game", [this](Scene& s) { s.CreateEntity("game").Add<Recorder>(journal, "game"); });
  }
};

}  // namespace

TEST_F(SceneFixture, LoadReplacesTheSceneAtTheNextFrameAndPersistentEntitiesStay) {
  engine.scenes().LoadScene(0);
  // Index -1 means that no registered scene is active yet; the request has not been carried out.
  EXPECT_EQ(engine.scenes().activeScene().buildIndex(), -1);
  engine.Step(0.02f);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 0);
  Entity* boot = engine.Find("boot");
  ASSERT_NE(boot, nullptr);
  Entity& keeper = engine.CreateEntity("keeper");
  engine.DontDestroyOnLoad(keeper);
  // Drops the hooks from loading "Boot", so the comparison below sees the switch alone: the old
  // scene is fully torn down before the new one wakes.
  journal.clear();

  engine.scenes().LoadScene(1);
  engine.Step(0.02f);
  EXPECT_EQ(engine.scenes().activeScene().name(), "Game");
  EXPECT_EQ(journal, (std::vector<std::string>{"boot.OnDisable", "boot.OnDestroy", "game.Awake", "game.OnEnable", "game.Start"}));
  EXPECT_EQ(engine.Find("boot"), nullptr);
  EXPECT_EQ(engine.Find("keeper"), &keeper);
  EXPECT_EQ(keeper.scene(), &engine.scenes().persistentScene());
}

TEST_F(SceneFixture, HeldAsyncLoadWaitsAtNinetyPercentUntilReleased) {
  engine.scenes().LoadScene(0);
  engine.Step(0.02f);
  auto op = engine.scenes().LoadSceneAsync(1);
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed = [&] { ++completed; };
  engine.scenes().LoadScene(0);  // queued behind the held load
  // Several frames show that the held load neither finishes by itself nor lets the later request
  // overtake it.
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 0);
  op->allowSceneActivation = true;
  // One Step completes just the released load. The queued one needs a Step of its own, which makes
  // scene 1 observable in between.
  engine.Step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
  engine.Step(0.02f);  // then the load queued behind it
  EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 0);
}

TEST_F(SceneFixture, UnknownSceneIsLoggedAndIgnored) {
  LogCapture log;
  engine.scenes().LoadScene(7);
  engine.Step(0.02f);
  EXPECT_TRUE(log.Contains("build index 7"));
  // The failed request leaves the active scene as it was, here still the initial one.
  EXPECT_EQ(engine.scenes().activeScene().buildIndex(), -1);
}

TEST(Resources, RegistryAnswersByNameAndTypeOrNone) {
  Engine engine;
  Resources::Add<int>("Levels/Level 1", 42);
  Resources::Add<Template>("Car", Template{"Car", nullptr});
  ASSERT_NE(Resources::Load<int>("Levels/Level 1"), nullptr);
  EXPECT_EQ(*Resources::Load<int>("Levels/Level 1"), 42);
  EXPECT_EQ(Resources::Load<float>("Levels/Level 1"), nullptr);  // wrong type
  EXPECT_EQ(Resources::Load<int>("Levels/Level 2"), nullptr);
  EXPECT_EQ(Resources::Load<Template>("Car")->name, "Car");
}
