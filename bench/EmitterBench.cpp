// Particle simulation: the cost of one frame of an emitter that keeps 200
// particles alive, per particle, and the heap allocations of such a frame
// (the target is none).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/effects/Emitter.h"

namespace {

Emitter& MakeFlame(Engine& engine, Node* parent = nullptr) {
  engine.BeginBuild();
  Emitter& e = engine.CreateEntity("flame", parent).Add<Emitter>();
  e.maxParticles = 256;
  e.ratePerSecond = 200.0f;  // with a one-second life: 200 alive
  e.lifetimeMinSeconds = e.lifetimeMaxSeconds = 1.0f;
  e.speedMin = 2.0f;
  e.speedMax = 4.0f;
  e.gravityModifier = 0.2f;
  e.sizeOverLife = KeyCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
  e.colourOverLife = {{0.0f, Rgba::yellow()}, {0.5f, Rgba::red()}, {1.0f, Rgba::black().WithAlpha(0.0f)}};
  e.randomSeed = 3;
  engine.EndBuild();
  return e;
}

void BM_EmitterTwoHundredLive(benchmark::State& state) {
  Engine engine;
  Emitter& e = MakeFlame(engine);
  for (int i = 0; i < 100; ++i) engine.Step(0.02f);  // two seconds: a full population

  uint64_t allocsBefore = AllocationCount();
  int64_t frames = 0;
  int64_t particles = 0;
  for (auto _ : state) {
    engine.Step(0.02f);
    particles += e.particleCount();
    ++frames;
  }
  uint64_t allocs = AllocationCount() - allocsBefore;
  state.counters["live"] = static_cast<double>(particles) / static_cast<double>(frames);
  state.counters["time_per_particle"] = benchmark::Counter(
      static_cast<double>(particles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_EmitterTwoHundredLive)->Unit(benchmark::kMicrosecond);

// A weapon that may not fire stops its effect tree every frame: walking the
// children must not allocate either.
void BM_EmitterStopTreeEveryFrame(benchmark::State& state) {
  Engine engine;
  Emitter& root = MakeFlame(engine);
  Emitter& a = MakeFlame(engine, &root.node());
  MakeFlame(engine, &a.node());
  root.Play();
  for (int i = 0; i < 50; ++i) engine.Step(0.02f);

  uint64_t allocsBefore = AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    root.Stop(true);
    engine.Step(0.02f);
    root.Play(true);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_EmitterStopTreeEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
