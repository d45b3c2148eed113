/*
 * Checks a Pool of behaviours from filling to exhaustion. The factory builds every item up front
 * and the pool keeps them hidden; Take hands one out still inactive, the caller activates it, and
 * Return hides it again. What happens when none is free depends on the Full rule, which the tests
 * follow through capacity, identity of the items and number of warnings. Log lines are captured to
 * check that repeated overflows do not repeat the warning.
 */
#include "platform/core/Pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"

namespace {

class Obstacle : public Behaviour {
 public:
  // Lets a test mark an item and see that the pool leaves the item's own state alone when it takes
  // it back.
  int hits = 0;
};

using ObstaclePool = Pool<Obstacle>;

struct PoolFixture : ::testing::Test {
  Engine engine;
  // Counts factory calls, which shows that the items exist before the first Take.
  int made = 0;

  // The factory captures this fixture and may run again later when a pool grows, so a pool must
  // not outlive the fixture. The index goes into the entity name, which the log checks rely on, as
  // in "Obstacle 0".
  ObstaclePool MakePool(int capacity, ObstaclePool::Full whenFull) {
    return ObstaclePool("Obstacles", capacity, whenFull, [this](int index) {
      ++made;
      return &engine.CreateEntity("Obstacle " + std::to_string(index)).Add<Obstacle>();
    });
  }
  // Takes an item and shows it, as a spawner does.
  static Obstacle* Spawn(ObstaclePool& pool) {
    Obstacle* o = pool.Take();
    if (o != nullptr) o->entity().SetActive(true);
    return o;
  }
  static int Warnings(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.level == Log::Level::Warning ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(PoolFixture, IsFilledHiddenBeforeUse) {
  ObstaclePool pool = MakePool(3, ObstaclePool::Full::refuse);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool.capacity(), 3);
  EXPECT_EQ(pool.available(), 3);
  int hidden = 0;
  // The engine holds nothing but the pool's entities here, so the count of inactive ones must
  // equal the capacity.
  for (const auto& e : engine.entities()) hidden += e->activeSelf() ? 0 : 1;
  EXPECT_EQ(hidden, 3);
  Obstacle* o = pool.Take();
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(o->entity().activeSelf());  // the caller shows it once it is set up
  EXPECT_EQ(pool.inUse(), 1);
}

TEST_F(PoolFixture, AFullPoolFollowsItsRule) {
  struct Case {
    const char* what;
    ObstaclePool::Full whenFull;
    bool thirdIsFirst;     // the third Take hands out the first item again
    bool thirdIsNull;
    int capacityAfter;
    int warningsAfterTwoMore;  // after two more Takes beyond the first overflow
  };
  // Each case makes five takes from two items. Growing adds one item for each of the last three, 2
  // + 3 = 5, with a single warning. Reusing stays at 2 and is silent, as it is the chosen
  // behaviour. Refusing stays at 2 and warns once for three refusals in a row.
  const Case cases[] = {
      {"grow", ObstaclePool::Full::grow, false, false, 5, 1},
      {"reuse the oldest", ObstaclePool::Full::reuseOldest, true, false, 2, 0},
      {"refuse", ObstaclePool::Full::refuse, false, true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObstaclePool pool = MakePool(2, c.whenFull);
    Obstacle* first = Spawn(pool);
    first->hits = 7;
    Obstacle* second = Spawn(pool);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    LogCapture log;
    Obstacle* third = pool.Take();
    EXPECT_EQ(third == nullptr, c.thirdIsNull);
    EXPECT_EQ(third == first, c.thirdIsFirst);
    if (c.thirdIsFirst) {
      EXPECT_FALSE(first->entity().activeSelf());  // taken back: hidden again
      EXPECT_EQ(first->hits, 7);                   // re-initialising is the caller's
    }
    // Refusing gives null here, hence the check.
    if (third != nullptr) third->entity().SetActive(true);
    Spawn(pool);
    Spawn(pool);
    EXPECT_EQ(pool.capacity(), c.capacityAfter);
    EXPECT_EQ(Warnings(log), c.warningsAfterTwoMore) << log.Text(Log::Level::Warning);
    EXPECT_TRUE(c.warningsAfterTwoMore == 0 || log.Contains("Pool Obstacles"));
  }
}

TEST_F(PoolFixture, RefusalIsLoggedOncePerRunOfRefusals) {
  ObstaclePool pool = MakePool(1, ObstaclePool::Full::refuse);
  Obstacle* only = Spawn(pool);
  LogCapture log;
  EXPECT_EQ(pool.Take(), nullptr);
  EXPECT_EQ(pool.Take(), nullptr);
  EXPECT_EQ(Warnings(log), 1);
  // The return and the successful take after it end the run of refusals, so the next refusal warns
  // again and the total becomes 2.
  pool.Return(*only);
  EXPECT_EQ(Spawn(pool), only);
  EXPECT_EQ(pool.Take(), nullptr);  // a new run
  EXPECT_EQ(Warnings(log), 2);
}

TEST_F(PoolFixture, ReuseTakesBackInTheOrderOfTaking) {
  ObstaclePool pool = MakePool(3, ObstaclePool::Full::reuseOldest);
  Obstacle* a = Spawn(pool);
  Obstacle* b = Spawn(pool);
  Obstacle* c = Spawn(pool);
  // b leaves the middle of the order and comes back as the newest.
  ASSERT_TRUE(pool.Return(*b));
  // A free item is used before any is taken back, so this is b, and the order of taking is now a,
  // c, b. Each later take moves the oldest to the end: c, b, a, then b, a, c, then a, c, b, which
  // is the order checked at the end.
  EXPECT_EQ(Spawn(pool), b);
  EXPECT_EQ(Spawn(pool), a);
  EXPECT_EQ(Spawn(pool), c);
  EXPECT_EQ(Spawn(pool), b);
  std::vector<Obstacle*> order;
  pool.ForEachInUse([&](Obstacle& o) { order.push_back(&o); });
  EXPECT_EQ(order, (std::vector<Obstacle*>{a, c, b}));
}

TEST_F(PoolFixture, ReturnHidesOnceAndRefusesWhatIsNotInUse) {
  ObstaclePool pool = MakePool(2, ObstaclePool::Full::refuse);
  Obstacle* o = Spawn(pool);
  // Has the right type but was not made by the pool's factory, so the pool must refuse it and
  // leave it active.
  Obstacle& stranger = engine.CreateEntity("stranger").Add<Obstacle>();
  LogCapture log;

  EXPECT_TRUE(pool.Return(*o));
  EXPECT_FALSE(o->entity().activeSelf());
  EXPECT_EQ(pool.available(), 2);
  EXPECT_FALSE(pool.Return(*o));  // twice
  EXPECT_EQ(pool.available(), 2);
  EXPECT_FALSE(pool.Return(stranger));
  EXPECT_TRUE(stranger.entity().activeSelf());
  EXPECT_TRUE(log.Contains("Obstacle 0 was returned while not in use")) << log.Text(Log::Level::Error);
  EXPECT_TRUE(log.Contains("stranger is not one of its items")) << log.Text(Log::Level::Error);
  // A double return did not free the slot twice: two takes, then refusal.
  EXPECT_NE(pool.Take(), nullptr);
  EXPECT_NE(pool.Take(), nullptr);
  EXPECT_EQ(pool.Take(), nullptr);
}
