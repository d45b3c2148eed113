// A frame of a run with a full convoy: the anchor steered by the pointer delta
// and ten cars following their slots on kinematic bodies. Reports the frame cost
// and its heap allocations, and those of losing the cars one by one (each loss
// re-forms the convoy), all of which must stay at zero.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "convoy/DeltaScript.h"
#include "convoy/MovementController.h"
#include "framework/SA.h"
#include "garage/CellObject.h"
#include "garage/GridCell.h"
#include "garage/MergeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

void BM_ConvoyFrame(benchmark::State& state) {
  Engine engine;
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  // The save record is loaded at boot; a hit reads it.
  StandardAssets::SA::SaveData = std::make_unique<StandardAssets::SaveData>();
  const Template cell{"Cell", [](Entity& root) {
                        root.SetLayer(8);
                        root.Add<Collider>(Collider::Box{{}, {1.0f, 0.1f, 1.0f}});
                        root.Add<GridCell>();
                      }};
  const Template car{"Car", [](Entity& root) {
                       root.SetLayer(9);
                       root.Add<Collider>(Collider::Box{{}, {0.8f, 0.8f, 1.8f}});
                       root.Add<PhysicsBody>(1.0f, true).SetUseGravity(false);
                       root.Add<Car>().health = 1000000;
                       root.Add<CellObject>();
                     }};
  MergeManager& grid = engine.CreateEntity("Grid").Add<MergeManager>();
  grid.gridCellTemplate = &cell;
  grid.gridCount = {5, 4};
  grid.layerMask = LayerBits::Of(8);
  grid.cellObjectTemplates = {&car};
  Entity& anchor = engine.CreateEntity("Convoy");
  MovementController& mover = anchor.Add<MovementController>();
  CarManager& convoy = anchor.Add<CarManager>();
  convoy.movementController = &mover;
  for (int n = 1; n <= 10; ++n) {
    CarManager::Positions formation{"List", {}};
    for (int i = 0; i < n; ++i)
      formation.positions.push_back({static_cast<float>(i % 3) - 1.0f, 0.0f, -2.5f * static_cast<float>(i / 3)});
    convoy.positions.push_back(formation);
    mover.limits.push_back({-2, 2});
  }
  mover._forwardSpeed = 12.0f;
  mover._leftRigtSpeed = 1.5f;
  mover.followSpeed = 6.0f;
  mover.rotationSpeed = 8.0f;
  mover.zOffset = 3.0f;
  DeltaScript& delta = engine.CreateEntity("Delta").Add<DeltaScript>();

  grid.PrepareGrid(grid.gridCount);
  for (int i = 0; i < 10; ++i) grid.AddObject();
  engine.Step(1.0f / 60.0f);
  convoy.Play();
  grid.entity().SetActive(false);
  mover.Run(true);
  mover.LeftRight(true);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);

  uint64_t allocsBefore = AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    delta.deltaX = (frames / 30) % 2 == 0 ? 0.05f : -0.05f;
    engine.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(frames);

  allocsBefore = AllocationCount();
  int losses = 0;
  while (convoy.carList.size() > 1) {
    convoy.carList.back()->OnDamage(2000000);
    engine.Step(1.0f / 60.0f);
    ++losses;
  }
  state.counters["allocs_per_loss"] =
      static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(losses);
}
BENCHMARK(BM_ConvoyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
