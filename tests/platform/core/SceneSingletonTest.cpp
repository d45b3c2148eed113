/*
 * Checks a static reference that a behaviour registers itself with while waking and that empties
 * when the behaviour goes. Two small behaviours supply the two rules: one keeps the first
 * registrant and refuses later ones, the other hands over to the newest. Since the references are
 * static, they outlive each test's engine, so every test relies on the reference being empty when
 * it starts. Adding the behaviour to an entity runs Awake at once, which is why the tests read the
 * reference straight after Add.
 */
#include "platform/core/SceneSingleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"

namespace {

class StageDirector : public Behaviour {
 public:
  static inline SceneSingleton<StageDirector> scr;
  // Keeps what Set returned, so a test can tell an accepted instance from a refused one.
  bool registered = false;
  int stage = 0;

 protected:
  void Awake() override { registered = scr.Set(*this); }
};

}  // namespace

TEST(SceneSingleton, IsSetAtCreationAndClearedWhenItsBehaviourGoes) {
  struct Case {
    const char* what;
    std::function<void(Engine&, Entity&, StageDirector&)> remove;
    // True for the immediate removals, which must empty the reference before the call returns. The
    // others take effect during the next Step, so the reference still holds until then.
    bool goneBeforeFrameEnd;
  };
  const Case cases[] = {
      {"entity destroyed", [](Engine& e, Entity& en, StageDirector&) { e.Destroy(en); }, false},
      {"entity destroyed at once", [](Engine& e, Entity& en, StageDirector&) { e.DestroyImmediate(en); }, true},
      {"behaviour destroyed", [](Engine& e, Entity&, StageDirector& d) { e.Destroy(d); }, false},
      {"behaviour destroyed at once", [](Engine& e, Entity&, StageDirector& d) { e.DestroyImmediate(d); }, true},
      {"scene unloaded",
       [](Engine& e, Entity&, StageDirector&) {
         // Loading an empty scene removes the director only because its own scene is replaced. The
         // load waits for the next Step, hence false in this row.
         e.scenes().Register(0, "Empty", [](Scene&) {});
         e.scenes().LoadScene(0);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    // From the second case on, this also proves that the previous case left nothing behind in the
    // static reference.
    EXPECT_FALSE(StageDirector::scr.exists());
    Entity& entity = engine.CreateEntity("director");
    StageDirector& director = entity.Add<StageDirector>();
    EXPECT_EQ(StageDirector::scr.get(), &director);
    StageDirector::scr->stage = 3;
    EXPECT_EQ(director.stage, 3);

    c.remove(engine, entity, director);
    EXPECT_EQ(StageDirector::scr.exists(), !c.goneBeforeFrameEnd);
    engine.Step(0.02f);
    EXPECT_FALSE(StageDirector::scr.exists());
  }
}

TEST(SceneSingleton, ASecondOneIsRefusedByNameAndTheFirstStays) {
  Engine engine;
  StageDirector& first = engine.CreateEntity("first").Add<StageDirector>();
  // Capturing starts after the first one registered, so what is found below comes from the refusal
  // of the second.
  LogCapture log;
  Entity& copy = engine.CreateEntity("copy");
  StageDirector& second = copy.Add<StageDirector>();
  EXPECT_TRUE(first.registered);
  EXPECT_FALSE(second.registered);
  EXPECT_EQ(StageDirector::scr.get(), &first);
  EXPECT_TRUE(log.Contains("StageDirector")) << log.Text(Log::Level::Error);
  EXPECT_TRUE(log.Contains("copy")) << log.Text(Log::Level::Error);

  // The refused copy going does not take the first one's place with it.
  engine.DestroyImmediate(copy);
  EXPECT_EQ(StageDirector::scr.get(), &first);
  // Once the first has gone, a new one takes the place.
  engine.DestroyImmediate(first.entity());
  StageDirector& third = engine.CreateEntity("third").Add<StageDirector>();
  EXPECT_TRUE(third.registered);
  EXPECT_EQ(StageDirector::scr.get(), &third);
}

TEST(SceneSingletonDeathTest, UsingOneThatDoesNotExistStopsWithItsName) {
  Engine engine;
  EXPECT_EQ(StageDirector::scr.get(), nullptr);
  // EXPECT_DEATH runs the statement in a child process and matches the pattern against its error
  // output. The ".*" leaves room for a qualifier before the class name, which sits in an unnamed
  // namespace.
  EXPECT_DEATH(StageDirector::scr->stage = 1, "no .*StageDirector exists in this scene");
}

namespace {

// One whose rule is "the most recently created is the active one".
class Overlay : public Behaviour {
 public:
  static inline SceneSingleton<Overlay> active;

 protected:
  void Awake() override { active.SetNewest(*this); }
};

}  // namespace

TEST(SceneSingleton, TheNewestTakesOverAndLeavesNoneWhenItGoes) {
  Engine engine;
  LogCapture log;
  Overlay& first = engine.CreateEntity("first").Add<Overlay>();
  Overlay& second = engine.CreateEntity("second").Add<Overlay>();
  EXPECT_EQ(Overlay::active.get(), &second);
  // Taking over is normal under this rule, so unlike a refused Set it must log nothing.
  EXPECT_TRUE(log.lines().empty()) << log.Text(Log::Level::Error);

  // The older one going leaves the newest in place.
  Overlay& third = engine.CreateEntity("third").Add<Overlay>();
  engine.DestroyImmediate(second.entity());
  EXPECT_EQ(Overlay::active.get(), &third);
  engine.DestroyImmediate(first.entity());
  EXPECT_EQ(Overlay::active.get(), &third);

  // The active one going empties the reference; an older one does not return.
  Overlay& fourth = engine.CreateEntity("fourth").Add<Overlay>();
  engine.DestroyImmediate(fourth.entity());
  EXPECT_EQ(Overlay::active.get(), nullptr);
  EXPECT_TRUE(third.alive());
}
