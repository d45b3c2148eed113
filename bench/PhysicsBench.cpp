// The physics queries through our layer against the same raw Bullet calls, on
// one scene of 200 colliders (boxes, spheres and capsules on two layers). Each
// benchmark runs both sides over the same queries in the same run and reports:
//   ours_ns, raw_ns   mean time per query
//   overhead_pct      ours / raw - 1, in percent (target: under 30)
//   allocs_per_query  heap allocations per query of our layer, counting both
//                     operator new and Bullet's own allocator (target: 0)
// BM_PhysicsStep adds bodies and triggers to the same scene and measures one
// fixed step of the world in steady state (time and allocations per step);
// BM_PoolBurst shows and hides a pool of crates and pickups in bursts from the
// first step on (allocations per step, the query tree's depth).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace {

// Bullet allocates through btAlignedAlloc, not operator new: count it too.
uint64_t bulletAllocations = 0;
void* CountingAlloc(size_t size) {
  ++bulletAllocations;
  return std::malloc(size);
}
void CountingFree(void* block) { std::free(block); }

uint64_t Allocations() { return AllocationCount() + bulletAllocations; }

constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr float kSpacing = 2.0f;
constexpr int kQueries = 64;  // distinct queries, cycled

// The layout both sides build: a 20 x 10 grid on the ground, kinds and layers mixed.
struct Item {
  Vec3 position;
  int kind;  // 0 box, 1 sphere, 2 capsule
  int layer;
};

std::vector<Item> Layout() {
  std::vector<Item> items;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j)
      items.push_back({{static_cast<float>(i) * kSpacing, 0.5f, static_cast<float>(j) * kSpacing}, (i + j) % 3, (i * 7 + j) % 2});
  return items;
}

struct Query {
  Vec3 origin;
  Vec3 direction;
};

// Rays across the grid at varied heights and angles; most hit something.
std::vector<Query> Queries() {
  std::vector<Query> queries;
  for (int k = 0; k < kQueries; ++k) {
    float t = static_cast<float>(k) / kQueries;
    Vec3 origin{-3.0f, 0.2f + 0.6f * t, t * kRows * kSpacing};
    Vec3 target{kColumns * kSpacing, 0.5f, (1.0f - t) * kRows * kSpacing};
    queries.push_back({origin, (target - origin).normalized()});
  }
  return queries;
}

constexpr float kCastDistance = 50.0f;
constexpr float kCastRadius = 0.4f;
constexpr float kOverlapRadius = 2.5f;
const LayerBits kLayers = LayerBits::Of(0);

// Our side: the engine scene.
struct OurScene {
  Engine engine;
  OurScene() {
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    for (const Item& item : Layout()) {
      Entity& e = engine.CreateEntity("item");
      e.SetLayer(item.layer);
      e.node().SetPosition(item.position);
      if (item.kind == 0) e.Add<Collider>(Collider::Box{{}, {1, 1, 1}});
      if (item.kind == 1) e.Add<Collider>(Collider::Sphere{{}, 0.5f});
      if (item.kind == 2) e.Add<Collider>(Collider::Capsule{{}, 0.4f, 1.0f, Collider::Axis::Y});
    }
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  }
};

// The raw side: the same shapes in a plain Bullet collision world, filtered by
// Bullet's own group and mask bits.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btSphereShape probeShape{kCastRadius};
  btCollisionObject probe;

  RawScene() {
    for (const Item& item : Layout()) {
      if (item.kind == 0) shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      if (item.kind == 1) shapes.push_back(std::make_unique<btSphereShape>(0.5f));
      if (item.kind == 2) shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 0.2f));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shapes.back().get());
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                            btVector3(item.position.x, item.position.y, item.position.z)));
      world.addCollisionObject(object.get(), 1 << item.layer, btBroadphaseProxy::AllFilter);
      objects.push_back(std::move(object));
    }
    world.performDiscreteCollisionDetection();
    probe.setCollisionShape(&probeShape);
  }
};

btVector3 Bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

struct RawOverlap final : btCollisionWorld::ContactResultCallback {
  explicit RawOverlap(std::vector<const btCollisionObject*>& o) : out(o) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() <= 0.0f) out.push_back(a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject());
    return 0;
  }
  std::vector<const btCollisionObject*>& out;
  const btCollisionObject* probe = nullptr;
};

using Clock = std::chrono::steady_clock;

// Runs kQueries of our query and the same of the raw one per iteration, timing
// each batch, and reports the counters described at the top. Each side returns
// what it found (hits, or colliders listed); the warm-up checks they agree.
template <class Ours, class Raw>
void Compare(benchmark::State& state, Ours&& ours, Raw&& raw) {
  size_t oursFound = 0;
  size_t rawFound = 0;
  for (int k = 0; k < kQueries; ++k) {
    oursFound += ours(k);
    rawFound += raw(k);
  }
  if (oursFound != rawFound || oursFound == 0) {
    state.SkipWithError("our layer and raw Bullet do not find the same colliders");
    return;
  }
  double oursSeconds = 0.0;
  double rawSeconds = 0.0;
  uint64_t oursAllocations = 0;
  int64_t batches = 0;
  for (auto _ : state) {
    uint64_t before = Allocations();
    auto t0 = Clock::now();
    for (int k = 0; k < kQueries; ++k) benchmark::DoNotOptimize(ours(k));
    auto t1 = Clock::now();
    oursAllocations += Allocations() - before;
    for (int k = 0; k < kQueries; ++k) benchmark::DoNotOptimize(raw(k));
    auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++batches;
  }
  const double queries = static_cast<double>(batches) * kQueries;
  state.counters["ours_ns"] = oursSeconds / queries * 1e9;
  state.counters["raw_ns"] = rawSeconds / queries * 1e9;
  state.counters["overhead_pct"] = (oursSeconds / rawSeconds - 1.0) * 100.0;
  state.counters["allocs_per_query"] = static_cast<double>(oursAllocations) / queries;
  state.counters["found_per_query"] = static_cast<double>(oursFound) / kQueries;
}

void BM_Raycast(benchmark::State& state) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  OurScene ours;
  RawScene raw;
  std::vector<Query> queries = Queries();
  Compare(
      state,
      [&](int k) -> size_t {
        RaycastHit hit;
        return Physics::Raycast(queries[k].origin, queries[k].direction, kCastDistance, kLayers, hit);
      },
      [&](int k) -> size_t {
        btVector3 from = Bt(queries[k].origin);
        btVector3 to = Bt(queries[k].origin + queries[k].direction * kCastDistance);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterMask = static_cast<int>(kLayers.bits);
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as our layer casts
        raw.world.rayTest(from, to, cb);
        return cb.hasHit();
      });
}
BENCHMARK(BM_Raycast);

void BM_SphereCast(benchmark::State& state) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  OurScene ours;
  RawScene raw;
  std::vector<Query> queries = Queries();
  Compare(
      state,
      [&](int k) -> size_t {
        RaycastHit hit;
        return Physics::SphereCast(queries[k].origin, kCastRadius, queries[k].direction, kCastDistance, kLayers, hit);
      },
      [&](int k) -> size_t {
        btTransform from(btQuaternion::getIdentity(), Bt(queries[k].origin));
        btTransform to(btQuaternion::getIdentity(), Bt(queries[k].origin + queries[k].direction * kCastDistance));
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        cb.m_collisionFilterMask = static_cast<int>(kLayers.bits);
        raw.world.convexSweepTest(&raw.probeShape, from, to, cb, 0.0f);
        return cb.hasHit();
      });
}
BENCHMARK(BM_SphereCast);

void BM_OverlapSphere(benchmark::State& state) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  OurScene ours;
  RawScene raw;
  std::vector<Query> queries = Queries();
  std::vector<const btCollisionObject*> rawFound;
  rawFound.reserve(256);
  auto centre = [&](int k) { return queries[k].origin + queries[k].direction * (5.0f + 0.5f * static_cast<float>(k % 32)); };
  Compare(
      state,
      [&](int k) -> size_t { return Physics::OverlapSphere(centre(k), kOverlapRadius, kLayers).size(); },
      [&](int k) -> size_t {
        rawFound.clear();
        raw.probeShape.setUnscaledRadius(kOverlapRadius);
        raw.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(centre(k))));
        RawOverlap cb(rawFound);
        cb.probe = &raw.probe;
        cb.m_collisionFilterMask = static_cast<int>(kLayers.bits);
        raw.world.contactTest(&raw.probe, cb);
        // One entry per object, as ours lists them.
        std::sort(rawFound.begin(), rawFound.end());
        return static_cast<size_t>(std::unique(rawFound.begin(), rawFound.end()) - rawFound.begin());
      });
}
BENCHMARK(BM_OverlapSphere);

// A behaviour that drives a kinematic car along x and back, so triggers keep
// seeing enters.
class Shuttle : public Behaviour {
 public:
  explicit Shuttle(float phase) : phase_(phase) {}

 protected:
  void FixedUpdate() override {
    phase_ += 0.02f;
    Vec3 p = node().position();
    node().SetPosition({20.0f + 20.0f * std::sin(phase_), p.y, p.z});
  }
  void OnTriggerEnter(Collider&) override { ++enters; }

 public:
  int enters = 0;

 private:
  float phase_;
};

void BM_PhysicsStep(benchmark::State& state) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  OurScene ours;
  Engine& engine = ours.engine;
  // 20 trigger volumes, 10 kinematic cars running through them, 20 crates
  // falling onto the grid and the ground.
  for (int i = 0; i < 20; ++i) {
    Entity& zone = engine.CreateEntity("zone");
    zone.node().SetPosition({2.0f * static_cast<float>(i), 1.5f, 9.0f});
    zone.Add<Collider>(Collider::Box{{}, {1.5f, 1.0f, 1.5f}}, true);
  }
  std::vector<Shuttle*> cars;
  for (int i = 0; i < 10; ++i) {
    Entity& car = engine.CreateEntity("car");
    car.node().SetPosition({0.0f, 1.5f, 7.0f + 0.4f * static_cast<float>(i)});
    car.Add<Collider>(Collider::Sphere{{}, 0.4f});
    car.Add<PhysicsBody>(1.0f, true);
    cars.push_back(&car.Add<Shuttle>(static_cast<float>(i)));
  }
  for (int i = 0; i < 20; ++i) {
    Entity& crate = engine.CreateEntity("crate");
    crate.node().SetPosition({1.0f + 2.0f * static_cast<float>(i), 4.0f, 3.0f});
    crate.Add<Collider>(Collider::Box{{}, {0.4f, 0.4f, 0.4f}});
    crate.Add<PhysicsBody>(0.5f);
  }
  for (int i = 0; i < 200; ++i) engine.Step(0.02f);  // warm-up: buffers and pools reach their size

  uint64_t before = Allocations();
  int64_t steps = 0;
  for (auto _ : state) {
    engine.Step(0.02f);
    ++steps;
  }
  int enters = 0;
  for (Shuttle* car : cars) enters += car->enters;
  state.counters["allocs_per_step"] = static_cast<double>(Allocations() - before) / static_cast<double>(steps);
  state.counters["enters"] = enters;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A level's pool of breakable crates and pickups, filled hidden when the level
// is built, then shown in bursts: each iteration drops 32 crates in one heap
// onto the grid and shows 32 pickups along the road, plays two seconds of
// steps as they tumble, touch and come to rest, and hides them again. No
// warm-up: the first burst is the first time Bullet meets that many contacts.
//   allocs_per_step   heap allocations per step, operator new and Bullet's own (target: 0)
//   query_tree_depth  the deepest the query world's tree was over the run (a
//                     balanced one is about 9 here; Bullet walks 64 without allocating)
void BM_PoolBurst(benchmark::State& state) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  OurScene ours;
  Engine& engine = ours.engine;
  PhysicsWorld& world = *PhysicsWorld::Of(engine);
  constexpr int kCrates = 32;
  constexpr int kPickups = 32;
  std::vector<Entity*> crates, pickups;
  crates.reserve(kCrates);
  pickups.reserve(kPickups);
  Template pool{"pool", [&](Entity& root) {
                  for (int i = 0; i < kCrates + kPickups; ++i) {
                    Entity& e = engine.CreateEntity(i < kCrates ? "crate" : "pickup", &root.node());
                    e.SetActive(false);
                    if (i < kCrates) {
                      e.Add<Collider>(Collider::Box{{}, {0.5f, 0.5f, 0.5f}});
                      e.Add<PhysicsBody>(0.5f);
                      crates.push_back(&e);
                    } else {
                      e.Add<Collider>(Collider::Sphere{{}, 0.5f}, true);
                      pickups.push_back(&e);
                    }
                  }
                }};
  engine.Instantiate(pool);
  engine.Step(0.02f);

  const uint64_t before = Allocations();
  int64_t steps = 0;
  int deepest = world.queryTreeDepth();
  int burst = 0;
  for (auto _ : state) {
    const float z = 4.0f * static_cast<float>(burst % 50);
    for (int i = 0; i < kCrates; ++i) {
      Entity& crate = *crates[static_cast<size_t>(i)];
      crate.node().SetPosition({10.0f + 0.3f * static_cast<float>(i % 4), 2.0f + 0.45f * static_cast<float>(i / 4),
                                8.0f + 0.3f * static_cast<float>((i / 2) % 2)});
      crate.SetActive(true);
    }
    for (int i = 0; i < kPickups; ++i) {
      Entity& pickup = *pickups[static_cast<size_t>(i)];
      pickup.node().SetPosition({static_cast<float>(i % 4) * 3.0f, 1.0f, z + static_cast<float>(i)});
      pickup.SetActive(true);
    }
    for (int step = 0; step < 100; ++step, ++steps) {
      engine.Step(0.02f);
      deepest = std::max(deepest, world.queryTreeDepth());
    }
    for (Entity* e : crates) e->SetActive(false);
    for (Entity* e : pickups) e->SetActive(false);
    engine.Step(0.02f);
    ++steps;
    ++burst;
  }
  state.counters["allocs_per_step"] = static_cast<double>(Allocations() - before) / static_cast<double>(steps);
  state.counters["query_tree_depth"] = deepest;
}
BENCHMARK(BM_PoolBurst)->Unit(benchmark::kMillisecond);

}  // namespace
