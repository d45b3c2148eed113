#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneSingleton.h"
#include "platform/effects/Emitter.h"
#include "platform/effects/LineRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/InterfaceRoot.h"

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
