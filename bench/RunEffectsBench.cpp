// One frame of a run's moving scenery and feedback: the camera rig following
// the convoy, the endless road, a coin payment in flight and the counter's pop.
// Reports the frame's cost and its heap allocations (a run allocates none).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "AllocCounter.h"
#include "convoy/RoadManager.h"
#include "garage/UIMoveManager.h"
#include "garage/UIMover.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "presentation/CameraController.h"
#include "presentation/PopUpScript.h"

namespace {

void BM_RunEffectsFrame(benchmark::State& state) {
  Engine engine;
  Entity& convoy = engine.CreateEntity("Convoy");

  Entity& cameraEntity = engine.CreateEntity("Main Camera");
  Camera& camera = cameraEntity.Add<Camera>();
  camera.isMain = true;
  CameraController& rig = cameraEntity.Add<CameraController>();
  CameraController::CameraValues view;
  view.offset = {0, 17, -15};
  view.rotation = {38, 0, 0};
  view.speed = 8;
  view.limitX = true;
  view.xLimit = {-3, 3};
  rig.cameraValues = {view};
  rig.target = &convoy.node();

  Entity& roadEntity = engine.CreateEntity("Road");
  RoadManager& road = roadEntity.Add<RoadManager>();
  road.target = &convoy.node();
  road.roadLength = 40;
  for (int k = 0; k < 5; ++k) {
    Entity& piece = engine.CreateEntity("Piece", &roadEntity.node());
    piece.node().SetLocalPosition({0, 0, 40.0f * static_cast<float>(k)});
    road.roads.push_back(&piece.node());
  }

  Template icon{"Coin Icon", [](Entity& root) { root.Add<UIMover>(); }};
  UIMoveManager& coins = engine.CreateEntity("Coin Flights").Add<UIMoveManager>();
  coins.prefObject = &icon;
  coins.count = 10;
  PopUpScript& counterPop = engine.CreateEntity("Coin Icon").Add<PopUpScript>();
  EventHook landed;
  landed.AddListener([&] { counterPop.Play(); });
  engine.Step(1.0f / 60.0f);

  // A reward of ten coins in flight at all times; each landing pops the counter
  // and sends the next coin.
  int frame = 0;
  auto step = [&] {
    ++frame;
    convoy.node().SetPosition({0, 0, 0.25f * static_cast<float>(frame)});
    if (frame % 9 == 0) coins.StartMove({20, 40, 0}, {360, 1200, 0}, 0.75f, 0, &landed);
    engine.Step(1.0f / 60.0f);
  };
  for (int i = 0; i < 600; ++i) step();  // warm: every icon, routine frame and road piece used once

  const uint64_t before = AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RunEffectsFrame);

}  // namespace
