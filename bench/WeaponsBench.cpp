// A run frame of the five shipped armed cars and a bomb launcher, each with an
// enemy in range that sways from side to side: turrets turn, bullets and
// rockets fly and come home, the flame and the beam run, bombs land. Reports
// the frame cost and its heap allocations, which must stay at zero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "combat/weapons/Bomb.h"
#include "content/ResourceLoader.h"
#include "convoy/CarManager.h"
#include "convoy/CarTypeNames.h"
#include "convoy/IDamageable.h"
#include "framework/SA.h"
#include "garage/MergeManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

class Sink : public Behaviour, public Vantor::HealthSystem::IDamageable {
 public:
  int64_t taken = 0;
  void OnDamage(int32_t damage) override { taken += damage; }
};

void BM_WeaponsFrame(benchmark::State& state) {
  Engine engine;
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  StandardAssets::SA::SaveData = std::make_unique<StandardAssets::SaveData>();
  if (ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources") != 0) {
    state.SkipWithError("the game's resources did not load");
    return;
  }
  engine.CreateEntity("Grid").Add<MergeManager>();  // the tokens look for their grid
  auto& convoy = engine.CreateEntity("Convoy").Add<Vantor::CarSystem::CarManager>();
  convoy.canAttack = true;

  struct Target {
    Entity* entity;
    Vec3 home;
    bool sways;  // the bomb's targets stand still, so its throws land on them
  };
  std::vector<Target> enemies;
  std::vector<Sink*> sinks;
  auto enemyAt = [&](Vec3 at, bool sways) {
    Entity& e = engine.CreateEntity("Enemy");
    e.SetLayer(10);
    e.node().SetPosition(at);
    e.Add<Collider>(Collider::Box{{}, {1.0f, 1.2f, 1.0f}});
    sinks.push_back(&e.Add<Sink>());
    enemies.push_back({&e, at, sways});
  };
  // One car of each armed type (every type but the last, "empty").
  for (size_t i = 0; i + 1 < kCarTypeNames.size(); ++i) {
    const Vec3 at{40.0f * static_cast<float>(i), 0, 0};
    Entity& car = engine.Instantiate(*ResourceLoader::FindTemplate("Car " + std::string(kCarTypeNames[i])));
    car.node().SetPosition(at);
    enemyAt(at + Vec3(0, 0.6f, 7), true);
  }
  Entity& launcher = engine.CreateEntity("Launcher");
  launcher.node().SetPosition({200, 0, 0});
  auto& bomb = launcher.Add<Vantor::WeaponSystem::Bomb>();
  bomb.targetLayer = LayerBits::Of(10);
  bomb.attackRange = 12.0f;
  bomb.attackInterval = 0.3f;
  bomb.damageValue = 10;
  bomb.explosionRadius = 2.0f;
  bomb.bulletArriveTime = 0.6f;
  bomb.throwableObject = &engine.CreateEntity("Throwable", &launcher.node());
  bomb.targetObject = &engine.CreateEntity("Marker", &launcher.node());
  enemyAt({200, 0, 8}, false);
  enemyAt({201, 0, 8}, false);

  int64_t frames = 0;
  auto step = [&] {
    const Vec3 sway{2.0f * std::sin(static_cast<float>(frames) * 0.05f), 0, 0};
    for (const Target& t : enemies)
      if (t.sways) t.entity->node().SetPosition(t.home + sway);
    engine.Step(1.0f / 60.0f);
    ++frames;
  };
  for (int i = 0; i < 240; ++i) step();  // every weapon has fired and every list has grown

  const uint64_t allocsBefore = AllocationCount();
  const int64_t measuredFrom = frames;
  for (auto _ : state) step();
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(frames - measuredFrom);
  int64_t taken = 0;
  for (const Sink* s : sinks) taken += s->taken;
  state.counters["damage_per_frame"] = static_cast<double>(taken) / static_cast<double>(frames);
}
BENCHMARK(BM_WeaponsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
