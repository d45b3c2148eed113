// One frame of 1,000 entities with 3 behaviours each: the cost per hook call and
// the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

// Light but real per-frame work, so the optimiser cannot drop the calls.
class Spinner : public Behaviour {
 protected:
  void FixedUpdate() override { speed_ += 0.001f; }
  void Update() override { angle_ += speed_ * Time::deltaTime(); }
  void LateUpdate() override { benchmark::DoNotOptimize(angle_); }

 private:
  float angle_ = 0.0f;
  float speed_ = 1.0f;
};

class Waiter : public Behaviour {
 protected:
  void Start() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) {
      co_await WaitSeconds{0.05f};
      ++ticks_;
    }
  }

 private:
  int ticks_ = 0;
};

void BM_FrameThousandEntities(benchmark::State& state) {
  Engine engine;
  const int entities = 1000;
  for (int i = 0; i < entities; ++i) {
    Entity& e = engine.CreateEntity("e");
    e.Add<Spinner>();
    e.Add<Spinner>();
    if (i % 10 == 0)
      e.Add<Waiter>();
    else
      e.Add<Spinner>();
  }
  // Warm up: starts, routine frames, first sweeps.
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);

  uint64_t allocsBefore = AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Step(0.02f);  // one fixed step: FixedUpdate, Update, LateUpdate each
    ++frames;
  }
  uint64_t allocs = AllocationCount() - allocsBefore;
  const double hookCalls = 3.0 * 3.0 * entities;  // 3 behaviours x 3 hooks
  // Seconds per hook call: the frame time divided by the hooks it ran.
  state.counters["time_per_hook"] =
      benchmark::Counter(hookCalls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameThousandEntities)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Hiding and showing a pooled entity tree (a root with two children, three
// behaviours each): the cost of one toggle and its heap allocations.
void BM_ActivationToggle(benchmark::State& state) {
  Engine engine;
  Entity& root = engine.CreateEntity("pooled");
  for (int i = 0; i < 2; ++i) engine.CreateEntity("part", &root.node());
  for (Node* n : {&root.node(), root.node().GetChild(0), root.node().GetChild(1)})
    for (int b = 0; b < 3; ++b) n->entity().Add<Spinner>();
  engine.Step(0.02f);
  root.SetActive(false);
  root.SetActive(true);
  uint64_t before = AllocationCount();
  int64_t toggles = 0;
  for (auto _ : state) {
    root.SetActive(false);
    root.SetActive(true);
    toggles += 2;
  }
  state.counters["allocs_per_toggle"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(toggles);
}
BENCHMARK(BM_ActivationToggle);

}  // namespace
