// Taking a pooled item, showing it and giving it back, as a spawner does with
// its enemies or damage numbers: the cost of one take/return and its heap
// allocations, for each full-pool rule.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace {

class Drifter : public Behaviour {
 public:
  float offset = 0.0f;

 protected:
  void Update() override { offset += Time::deltaTime(); }
};

// A root with one child, a behaviour on each: a small template's worth.
Drifter* MakeItem(Engine& engine) {
  Entity& root = engine.CreateEntity("item");
  engine.CreateEntity("part", &root.node()).Add<Drifter>();
  return &root.Add<Drifter>();
}

void BM_PoolTakeReturn(benchmark::State& state) {
  const auto rule = static_cast<Pool<Drifter>::Full>(state.range(0));
  Engine engine;
  constexpr int kCapacity = 64;
  Pool<Drifter> pool("Drifters", kCapacity, rule, [&](int) { return MakeItem(engine); });
  // Warm: every item shown and hidden once, the engine swept.
  std::vector<Drifter*> inUse;
  inUse.reserve(kCapacity);
  for (int i = 0; i < kCapacity; ++i) inUse.push_back(pool.Take());
  for (Drifter* d : inUse) d->entity().SetActive(true);
  for (Drifter* d : inUse) pool.Return(*d);
  engine.Step(0.02f);
  // Half the pool stays in use, so returns come from the middle of the order.
  for (int i = 0; i < kCapacity / 2; ++i) pool.Take()->entity().SetActive(true);

  const uint64_t before = AllocationCount();
  int64_t pairs = 0;
  for (auto _ : state) {
    Drifter* d = pool.Take();
    d->offset = 0.0f;
    d->entity().SetActive(true);
    benchmark::DoNotOptimize(d);
    pool.Return(*d);
    ++pairs;
  }
  state.counters["allocs_per_take_return"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(pairs);
}
BENCHMARK(BM_PoolTakeReturn)
    ->ArgName("rule")
    ->Arg(static_cast<int>(Pool<Drifter>::Full::grow))
    ->Arg(static_cast<int>(Pool<Drifter>::Full::reuseOldest))
    ->Arg(static_cast<int>(Pool<Drifter>::Full::refuse));

// The full pool under reuseOldest: every take hides the oldest item in use first.
void BM_PoolReuseOldestWhenFull(benchmark::State& state) {
  Engine engine;
  constexpr int kCapacity = 64;
  Pool<Drifter> pool("Drifters", kCapacity, Pool<Drifter>::Full::reuseOldest, [&](int) { return MakeItem(engine); });
  for (int i = 0; i < kCapacity; ++i) pool.Take()->entity().SetActive(true);
  engine.Step(0.02f);

  const uint64_t before = AllocationCount();
  int64_t takes = 0;
  for (auto _ : state) {
    Drifter* d = pool.Take();
    d->entity().SetActive(true);
    benchmark::DoNotOptimize(d);
    ++takes;
  }
  state.counters["allocs_per_take"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(takes);
}
BENCHMARK(BM_PoolReuseOldestWhenFull);

}  // namespace
