// The real game scene: its obstacle, pack and particle pools as the data sets
// them up, and the convoy of a run driving through a barrel, then a pack.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include "combat/CollectableManager.h"
#include "combat/HealthPack.h"
#include "combat/Obstacle.h"
#include "combat/ObstacleManager.h"
#include "combat/ParticleManager.h"
#include "content/GameContent.h"
#include "content/ResourceLoader.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "framework/FadeScript.h"
#include "framework/SaveFile.h"
#include "gameflow/GameManager.h"
#include "platform/camera/Screen.h"
#include "platform/effects/Emitter.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/AtomicFile.h"
#include "support/FrameworkFixture.h"

using namespace StandardAssets;
using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

namespace {

class RoadHazardsScene : public FrameworkFixture {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can count on a loaded game
  // scene. The save is written before scene 0 loads, so the car is already there when the garage
  // is filled.
  void SetUp() override {
    FrameworkFixture::SetUp();
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    InputSystem::Install(*engine);
    GameContent::RegisterScenes(engine->scenes());
    // One machine-gun car saved: the garage starts with it.
    SaveData record;
    record.cars.Add(0);
    ASSERT_TRUE(AtomicFile::Replace(SA::Hide::savePath(), SaveFile::Encode(record)));
    engine->scenes().LoadScene(0);
    // Scene 0 gives way to build index 1 without any input. The fade is waited out afterwards,
    // with exists() tested first because the next operand dereferences it.
    ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
    StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
    Frames(1);
  }
};

}  // namespace

TEST_F(RoadHazardsScene, ThePoolsAreMadeBeforeTheRunAndCoverEveryEffect) {
  ASSERT_TRUE(ObstacleManager::scr.exists());
  EXPECT_EQ(ObstacleManager::scr->obstaclePool.size(), 9u);
  ASSERT_TRUE(CollectableManager::scr.exists());
  EXPECT_EQ(CollectableManager::scr->healthPackPool.size(), 3u);
  ASSERT_TRUE(ParticleManager::scr.exists());
  using P = ParticleManager::ParticleType;
  for (P type : {P::CarUpgrade, P::CarExplosion, P::Heal, P::Barrel, P::Barrier, P::Cone}) {
    SCOPED_TRACE(static_cast<int>(type));
    const ParticleManager::ParticleClass* kind = nullptr;
    // The first entry of a type counts; kind stays null, and the assertion below names the type,
    // when the data has none.
    for (const ParticleManager::ParticleClass& c : ParticleManager::scr->particleClasses)
      if (c.particleType == type && kind == nullptr) kind = &c;
    ASSERT_NE(kind, nullptr);
    EXPECT_GE(kind->particles.size(), type == P::CarExplosion ? 8u : 4u) << "enough for a busy moment";
    ParticleManager::Play(type, {0, 1, 30});
    int playing = 0;
    // Counted before a frame passes: one Play may start one emitter of the pool, not the whole
    // pool.
    for (const Emitter* e : kind->particles) playing += e->isPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 1);
    Frames(1);
    // A first Play on an untouched pool takes slot 0, so the particles are looked for there, after
    // a frame in which they can be emitted.
    EXPECT_GT(kind->particles[0]->particleCount(), 0) << "a one-shot burst";
  }
}

TEST_F(RoadHazardsScene, TheConvoyDrivesThroughABarrelAndThenAPack) {
  GameManager::instance->Play();
  ASSERT_EQ(CarManager::scr->carList.size(), 1u);
  Car& car = *CarManager::scr->carList[0];
  // A shipped barrel may end a car outright and a pack heal less than a barrel
  // takes: this car is given just what lives through one.
  const int damage = ObstacleManager::scr->obstacleDamage;
  const int heal = CollectableManager::scr->healValue;
  // With a damage of 30 the car gets 31 and leaves the barrel with 1.
  const int full = damage + 1;
  car.health = car.totalHealth = full;
  Frames(60);  // under way, the car in its slot

  const float convoyZ = CarManager::scr->node().position().z;
  Obstacle* barrel = nullptr;
  for (Obstacle* o : ObstacleManager::scr->obstaclePool)
    if (o->myType == ObstacleManager::obstacleType::barrel) barrel = o;
  ASSERT_NE(barrel, nullptr);
  // Placed at the car's own x, so that it lies in the car's path and not merely in the convoy's.
  barrel->Spawn({car.node().position().x, 0, convoyZ + 15.0f});
  // Waiting for the pool and not for the health lets the barrel finish first: one that hit twice
  // would show as a wrong total below.
  ASSERT_TRUE(StepUntil([&] { return barrel->inPool(); }, 5.0f)) << "passed and free again";
  EXPECT_EQ(car.health, full - damage);

  HealthPack* pack = CollectableManager::scr->healthPackPool.front();
  // The convoy has driven on since convoyZ was read, so its position is taken afresh.
  pack->Spawn({car.node().position().x, 0, CarManager::scr->node().position().z + 15.0f});
  ASSERT_TRUE(StepUntil([&] { return !pack->entity().activeSelf(); }, 5.0f));
  // With damage 30 and heal 20 the car goes 31, 1, 21; with heal 50 it stops at 31 instead of 51.
  EXPECT_EQ(car.health, std::min(full, full - damage + heal)) << "healed by a pack, no further than full health";
}
