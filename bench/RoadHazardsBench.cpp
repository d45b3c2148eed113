// Frames of a run on a road of obstacles and health packs: a kinematic car
// drives through a barrel, cone or barrier every second (its pieces shatter
// into physics fragments with a burst of particles), passes it, and the
// obstacle goes back to the pool to be placed and repaired again; packs are
// placed on its way and taken. Uses the game's own templates. Reports the
// frame cost and its heap allocations, which must stay at zero once every
// obstacle has been used once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocCounter.h"
#include "combat/CollectableManager.h"
#include "combat/ObstacleManager.h"
#include "combat/ParticleManager.h"
#include "content/ResourceLoader.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "framework/SA.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using Vantor::CarSystem::Car;

void BM_RoadHazardsFrame(benchmark::State& state) {
  Engine engine;
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  StandardAssets::SA::SaveData = std::make_unique<StandardAssets::SaveData>();
  if (ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources") != 0) {
    state.SkipWithError("the game's data has faults");
    return;
  }
  auto data = [](const char* name) { return ResourceLoader::FindTemplate(name); };

  Entity& anchor = engine.CreateEntity("Convoy");
  anchor.Add<Vantor::CarSystem::CarManager>();
  Entity& carEntity = engine.Instantiate(*data("Car MachineGun"));
  Car& car = *carEntity.Get<Car>();
  car.health = car.totalHealth = 1000000000;

  ObstacleManager& obstacles = engine.CreateEntity("Obstacles").Add<ObstacleManager>();
  obstacles.obstacleTemplates = {data("Barrier"), data("Cone"), data("Barrel")};
  obstacles.limit = {0, 0};
  obstacles.obstacleDamage = 1;
  CollectableManager& packs = engine.CreateEntity("Collectables").Add<CollectableManager>();
  packs.healthPackTemplate = data("Health Pack");
  packs.limit = {0, 0};
  packs.healValue = 1;
  ParticleManager& particles = engine.CreateEntity("Particles").Add<ParticleManager>();
  using P = ParticleManager::ParticleType;
  for (auto [type, name] : {std::pair{P::Heal, "Particle Heal"}, std::pair{P::Barrel, "Particle Barrel"},
                            std::pair{P::Barrier, "Particle Barrier"}, std::pair{P::Cone, "Particle Cone"}}) {
    ParticleManager::ParticleClass kind;
    kind.name = name;
    kind.particleType = type;
    kind.particleTemplate = data(name);
    kind.poolCount = 4;
    particles.particleClasses.push_back(std::move(kind));
  }
  engine.Step(1.0f / 60.0f);

  int frame = 0;
  auto step = [&] {
    ++frame;
    const float z = 0.2f * static_cast<float>(frame);  // 12 units a second
    anchor.node().SetPosition({0, 0, z});
    carEntity.node().SetPosition({0, 0, z});
    if (frame % 60 == 0) obstacles.SpawnObstacle(z + 20.0f);
    engine.Step(1.0f / 60.0f);
  };
  // Warm: every obstacle placed, broken, passed and repaired at least once.
  for (int i = 0; i < 2400; ++i) step();
  for (int i = 0; i < 3; ++i) packs.SpawnHealth(0.2f * static_cast<float>(frame) + 10.0f + 3.0f * static_cast<float>(i));

  const uint64_t before = AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RoadHazardsFrame);

}  // namespace
