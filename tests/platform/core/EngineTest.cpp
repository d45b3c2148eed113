#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineEvent.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneSingleton.h"
#include "platform/effects/Emitter.h"
#include "platform/effects/LineRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextMetrics.h"

namespace {

class Director : public Behaviour {
 public:
  static inline SceneSingleton<Director> scr;

 protected:
  void Awake() override { scr.Set(*this); }
};

// What the static entry points answer, sampled from inside a frame.
struct Census {
  size_t cameras = 0, renderers = 0, emitters = 0, lines = 0, roots = 0;
  bool resource = false;
  Director* director = nullptr;

  static Census Now() {
    return {Camera::allCameras().size(),  MeshRenderer::all().size(),   Emitter::all().size(),
            LineRenderer::all().size(),   InterfaceRoot::roots().size(), Resources::Contains("Levels/Level 1"),
            Director::scr.get()};
  }
};

class CensusTaker : public Behaviour {
 public:
  Census atAwake;
  Census seen;

 protected:
  void Awake() override { atAwake = Census::Now(); }
  void Update() override { seen = Census::Now(); }
};

// One of everything the engine keeps a registry of, plus a resource and a singleton.
void Populate(Engine& engine) {
  Entity& e = engine.CreateEntity("everything");
  e.Add<Camera>();
  e.Add<MeshRenderer>();
  e.Add<Emitter>();
  e.Add<LineRenderer>();
  e.Add<InterfaceRoot>();
  e.Add<Director>();
  Resources::Add<int>("Levels/Level 1", 1);
}

}  // namespace

TEST(Engine, ASecondEngineStartsWithNothingOfTheFirst) {
  {
    Engine first;
    Populate(first);
    const Census c = Census::Now();
    ASSERT_EQ(c.cameras, 1u);
    ASSERT_EQ(c.renderers, 1u);
    ASSERT_EQ(c.emitters, 1u);
    ASSERT_EQ(c.lines, 1u);
    ASSERT_EQ(c.roots, 1u);
    ASSERT_TRUE(c.resource);
    ASSERT_NE(c.director, nullptr);
  }
  Engine second;
  const Census c = Census::Now();
  EXPECT_EQ(c.cameras, 0u);
  EXPECT_EQ(c.renderers, 0u);
  EXPECT_EQ(c.emitters, 0u);
  EXPECT_EQ(c.lines, 0u);
  EXPECT_EQ(c.roots, 0u);
  EXPECT_FALSE(c.resource);
  EXPECT_EQ(c.director, nullptr);
}

// The settings and counters that statics reach belong to the engine too: what
// one engine changed, a later engine does not inherit.
TEST(Engine, ASecondEngineStartsFromTheDefaultsOfEverySetting) {
  static EngineEvent<int> announced;
  struct Start {
    int width = 0, height = 0;
    float dpi = 0;
    Rect safe;
    bool hitTriggers = false;
    uint32_t firstSerial = 0;
    size_t listeners = 0;
    Vec2 text;
  };
  auto take = [](Engine& engine) {
    Entity& e = engine.CreateEntity("probe");
    return Start{Screen::width(),
                 Screen::height(),
                 Screen::dpi(),
                 Screen::safeArea(),
                 Physics::queriesHitTriggers,
                 e.Add<Collider>(Collider::Sphere{{}, 1.0f}, false).serial(),
                 announced.listenerCount(),
                 TextMetrics::Current().Measure("AB", "", 10)};
  };
  struct OneByOne final : TextMetrics {
    Vec2 Measure(std::string_view, std::string_view, int) const override { return {1, 1}; }
  } fonts;
  std::vector<uint32_t> firstDraws;
  Subscription kept;
  Start before;
  {
    Engine first;
    before = take(first);
    for (int i = 0; i < 3; ++i) firstDraws.push_back(Random::NextUInt());
    Screen::SetSize(100, 200);
    Screen::SetDpi(300);
    Screen::SetSafeArea({10, 10, 80, 180});
    Physics::queriesHitTriggers = false;
    first.CreateEntity("another").Add<Collider>(Collider::Sphere{{}, 1.0f}, false);
    kept = announced.Subscribe([](int) {});
    TextMetrics::Install(&fonts);
    ASSERT_EQ(TextMetrics::Current().Measure("AB", "", 10), (Vec2{1, 1}));
    ASSERT_EQ(announced.listenerCount(), 1u);
    ASSERT_EQ(Screen::width(), 100);
  }
  Engine second;
  const Start after = take(second);
  EXPECT_EQ(after.width, 720);
  EXPECT_EQ(after.height, 1280);
  EXPECT_EQ(after.dpi, 96.0f);
  EXPECT_EQ(after.safe, Rect(0, 0, 720, 1280));
  EXPECT_TRUE(after.hitTriggers);
  EXPECT_EQ(after.firstSerial, before.firstSerial);
  EXPECT_EQ(after.firstSerial, 1u);
  EXPECT_EQ(after.listeners, 0u);
  EXPECT_EQ(after.text, before.text) << "the built-in text metrics";
  EXPECT_FALSE(kept.active()) << "the listener went with its engine";
  std::vector<uint32_t> secondDraws;
  for (int i = 0; i < 3; ++i) secondDraws.push_back(Random::NextUInt());
  EXPECT_EQ(secondDraws, firstDraws) << "an unseeded generator starts where every engine's does";
}

// The current engine is the calling thread's: a thread without an engine sees
// none, and an engine made on another thread is current only there.
TEST(Engine, EachThreadHasItsOwnCurrentEngine) {
  static EngineEvent<int> announced;
  Engine here;
  std::vector<int> heardHere;
  Subscription listening = announced.Subscribe([&](int n) { heardHere.push_back(n); });
  Screen::SetSize(300, 400);
  Engine* seenThere = &here;
  Engine* currentThere = nullptr;
  int widthThere = 0;
  std::thread other([&] {
    seenThere = Engine::Current();
    Engine there;
    currentThere = Engine::Current();
    widthThere = Screen::width();
    announced.Raise(2);
  });
  other.join();
  announced.Raise(1);
  EXPECT_EQ(seenThere, nullptr);
  EXPECT_NE(currentThere, nullptr);
  EXPECT_NE(currentThere, &here);
  EXPECT_EQ(widthThere, 720);
  EXPECT_EQ(Engine::Current(), &here);
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_EQ(heardHere, std::vector<int>{1}) << "the other thread's raise reached its own engine's listeners only";
}

TEST(Engine, EnginesSideBySideEachSeeTheirOwnInTheirHooks) {
  auto older = std::make_unique<Engine>();
  Populate(*older);
  CensusTaker& olderCensus = older->CreateEntity("census").Add<CensusTaker>();
  Director* olderDirector = Director::scr.get();

  Engine newer;  // the current engine from here on, outside any Step
  EXPECT_EQ(Census::Now().cameras, 0u);
  EXPECT_FALSE(Director::scr.exists());
  CensusTaker& newerCensus = newer.CreateEntity("census").Add<CensusTaker>();
  newer.CreateEntity("second director").Add<Director>();  // no clash with the older engine's

  // Hooks run outside a Step see their own engine too.
  CensusTaker& lateComer = older->CreateEntity("late").Add<CensusTaker>();
  EXPECT_EQ(lateComer.atAwake.cameras, 1u);
  EXPECT_EQ(lateComer.atAwake.director, olderDirector);

  older->Step(0.02f);
  newer.Step(0.02f);
  EXPECT_EQ(olderCensus.seen.cameras, 1u);
  EXPECT_TRUE(olderCensus.seen.resource);
  EXPECT_EQ(olderCensus.seen.director, olderDirector);
  EXPECT_EQ(newerCensus.seen.cameras, 0u);
  EXPECT_FALSE(newerCensus.seen.resource);
  EXPECT_NE(newerCensus.seen.director, nullptr);
  EXPECT_NE(newerCensus.seen.director, olderDirector);

  // The older one goes first: the newer stays current and keeps its own.
  older.reset();
  EXPECT_EQ(Engine::Current(), &newer);
  newer.Step(0.02f);
  EXPECT_NE(newerCensus.seen.director, nullptr);
  EXPECT_EQ(newerCensus.seen.cameras, 0u);
}

TEST(Engine, EnginesSideBySideHaveTheirOwnPhysicsAndInput) {
  Engine older;
  PhysicsWorld& olderWorld = older.AddSubsystem(std::make_unique<PhysicsWorld>());
  InputSystem& olderInput = InputSystem::Install(older);
  Engine newer;
  PhysicsWorld& newerWorld = newer.AddSubsystem(std::make_unique<PhysicsWorld>());
  InputSystem& newerInput = InputSystem::Install(newer);

  // A collider joins its own engine's world, whichever engine is current.
  older.CreateEntity("rock").Add<Collider>(Collider::Sphere{{}, 1.0f}, false);
  EXPECT_EQ(olderWorld.colliderCount(), 1);
  EXPECT_EQ(newerWorld.colliderCount(), 0);
  EXPECT_EQ(PhysicsWorld::Of(older), &olderWorld);
  EXPECT_EQ(PhysicsWorld::current(), &newerWorld);
  EXPECT_EQ(InputSystem::current(), &newerInput);
  EXPECT_NE(&olderInput, &newerInput);
}

TEST(Engine, TeardownHooksSeeTheirOwnEngine) {
  // An engine torn down while a newer one exists runs its OnDestroy hooks
  // against itself, not against the newer engine.
  static EngineLocal<int> destroyed;
  struct Counter : Behaviour {
    void OnDestroy() override { ++destroyed.value(); }
  };
  auto older = std::make_unique<Engine>();
  older->CreateEntity("counted").Add<Counter>();
  Engine newer;
  int* olderCount = &destroyed.in(*older);
  older->Step(0.02f);
  EXPECT_EQ(*olderCount, 0);
  older.reset();
  EXPECT_EQ(destroyed.value(), 0);  // the newer engine's count is untouched
}

TEST(Engine, ClearLocalsStartsEveryValueAgain) {
  // An engine used for one data load after another: what the last load left
  // (a resource, a value set) is gone, and each value starts as declared.
  static EngineLocal<int> counted{5};
  Engine engine;
  counted.value() = 9;
  Resources::Add<int>("Levels", 3);
  engine.ClearLocals();
  EXPECT_EQ(counted.value(), 5);
  EXPECT_FALSE(Resources::Contains("Levels"));
  Resources::Add<int>("Levels", 4);
  ASSERT_NE(Resources::Load<int>("Levels"), nullptr);
  EXPECT_EQ(*Resources::Load<int>("Levels"), 4);
  // With an entity, whose behaviours may point into the values, it refuses.
  engine.CreateEntity("held");
  EXPECT_DEATH(engine.ClearLocals(), "ClearLocals on an engine with entities");
}
