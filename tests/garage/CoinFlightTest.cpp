/*
 * Runs a pool of coin icons through real engine frames and checks where each flight goes, when it
 * lands and who hears of it. The coin counter fixture sets up the manager before the first step,
 * which fills the pool; StartMove then gives a flight to the next icon in turn, and further steps
 * carry it to its end, where its hook fires. Landings are counted through those hooks, so a flight
 * that never lands shows as a count of zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "garage/UIMoveManager.h"
#include "garage/UIMover.h"
#include "geometry/CurveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

namespace {

// Frames of 1/8 s of unscaled time: a flight of 0.5 s is four frames exactly.
constexpr float kFrame = 0.125f;

// A coin counter with a pool of `count` icons, filled on the first frame.
struct Coins {
  Engine engine;
  Template icon{"Coin Icon", [](Entity& root) { root.Add<UIMover>(); }};
  UIMoveManager* manager = nullptr;

  // The template and the count are set before the step because that first frame fills the pool
  // from them. The fixed seed makes the random bends repeat from run to run.
  explicit Coins(int count, bool withIcon = true) {
    Random::Seed(7);
    manager = &engine.CreateEntity("Coin Flights").Add<UIMoveManager>();
    manager->prefObject = withIcon ? &icon : nullptr;
    manager->count = count;
    engine.Step(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
};

// A hook that counts its landings.
struct Landing {
  EventHook hook;
  int count = 0;
  // The listener captures this, so a Landing must keep its address while its hook can fire; the
  // tests hold them in locals and a fixed array.
  Landing() {
    hook.AddListener([this] { ++count; });
  }
};

}  // namespace

TEST(CoinFlight, MoreFlightsThanIconsRestartTheOldestWhoseFlightsNeverLand) {
  Coins coins(10);
  ASSERT_EQ(coins.manager->movers.size(), 10u);
  std::array<Landing, 17> flights;
  for (Landing& f : flights) coins.manager->StartMove({0, 0, 0}, {100, 500, 0}, 0.5f, 0, &f.hook);
  // The index counts the flights begun and does not wrap at the pool size: 17 here, not 7.
  EXPECT_EQ(coins.manager->index, 17);
  // Movers 0 to 6 took flights 11 to 17; 7 to 9 still carry flights 8 to 10.
  for (size_t m = 0; m < 10; ++m) {
    // The array counts from 0: mover 6 took flights[6] and then flights[16], while mover 7 still
    // has flights[7].
    const size_t flight = m < 7 ? m + 10 : m;
    EXPECT_EQ(coins.manager->movers[m]->onReached, &flights[flight].hook) << "mover " << m;
  }
  coins.Frames(4);
  // A restarted icon carries only its new hook, so the first seven flights stay at zero for good.
  for (size_t f = 0; f < flights.size(); ++f) EXPECT_EQ(flights[f].count, f < 7 ? 0 : 1) << "flight " << f + 1;
  for (UIMover* m : coins.manager->movers) EXPECT_FALSE(m->entity().activeSelf());
  coins.Frames(4);
  int landed = 0;
  for (const Landing& f : flights) landed += f.count;
  EXPECT_EQ(landed, 10);
}

TEST(CoinFlight, FliesInUnscaledTimeShrinkingToHalfSizeAndLandsOnTheCounter) {
  Coins coins(2);
  Time::SetTimeScale(0);  // paused: the coins fly on
  Landing landing;
  const Vec3 from{100, 100, 0}, to{500, 900, 0};
  coins.manager->StartMove(from, to, 0.5f, 0, &landing.hook);
  UIMover& m = *coins.manager->movers[0];
  ASSERT_TRUE(m.entity().activeSelf());
  ExpectVec(m.node().localPosition(), from);

  coins.Frames(2);
  // Two frames are 0.25 s of 0.5 s, so t is 0.5, and a scale going from 1 to 0.5 stands at 0.75.
  EXPECT_FLOAT_EQ(m.t, 0.5f);
  ExpectVec(m.node().position(), CurveManager::Curve(from, m.mid, to, 0.5f), 1e-3f);
  ExpectVec(m.node().localScale(), {0.75f, 0.75f, 0.75f});
  EXPECT_EQ(landing.count, 0);

  coins.Frames(1);
  EXPECT_EQ(landing.count, 0);
  coins.Frames(1);
  EXPECT_EQ(landing.count, 1);
  ExpectVec(m.node().position(), to, 1e-3f);
  EXPECT_FALSE(m.entity().activeSelf());
  EXPECT_FALSE(m.active);
  coins.Frames(4);
  EXPECT_EQ(landing.count, 1) << "a landed icon lands once";
}

TEST(CoinFlight, BendsThePathWithinTheScreenPlaneUpToRSideways) {
  Coins coins(1);
  UIMover& m = *coins.manager->movers[0];
  for (int i = 0; i < 50; ++i) {
    coins.manager->StartMove({100, 100, 0}, {500, 100, 0}, 0.5f, 0, nullptr);
    // Along the way: at most half of it; sideways: the flight's right angle in
    // the screen plane, within r.
    EXPECT_GE(m.mid.x, 100.0f);
    // The limit is the start plus half the distance: 100 + 400 / 2 = 300.
    EXPECT_LE(m.mid.x, 300.0f);
    EXPECT_GE(m.mid.y, 100.0f - m.r);
    EXPECT_LE(m.mid.y, 100.0f + m.r);
    EXPECT_EQ(m.mid.z, 0.0f);
  }
  // Start and end equal: no direction, so no bend; the icon shrinks in place.
  coins.manager->StartMove({40, 60, 0}, {40, 60, 0}, 0.5f, 0, nullptr);
  ExpectVec(m.mid, {40, 60, 0});
  coins.Frames(2);
  ExpectVec(m.node().position(), {40, 60, 0});
  ExpectVec(m.node().localScale(), {0.75f, 0.75f, 0.75f});
}

TEST(CoinFlight, ADelayedFlightTakesItsIconWhenTheDelayIsOver) {
  Coins coins(1);
  Landing landing;
  coins.manager->StartMove({0, 0, 0}, {10, 10, 0}, 0.25f, 0.25f, &landing.hook);
  // No icon is taken during the delay of two frames, so the index stays 0 until then.
  EXPECT_EQ(coins.manager->index, 0);
  EXPECT_FALSE(coins.manager->movers[0]->active);
  coins.Frames(2);
  EXPECT_EQ(coins.manager->index, 1);
  EXPECT_TRUE(coins.manager->movers[0]->active);
  coins.Frames(2);
  EXPECT_EQ(landing.count, 1);
}

TEST(CoinFlight, AFlightOfNoLengthLandsOnItsFirstFrame) {
  Coins coins(1);
  Landing landing;
  coins.manager->StartMove({0, 0, 0}, {10, 10, 0}, 0, 0, &landing.hook);
  // Elapsed time over duration would be 0 / 0 here, so the landing cannot rest on that quotient.
  coins.engine.Step(0);  // not even a time step: it still lands
  EXPECT_EQ(landing.count, 1);
}

TEST(CoinFlight, WithoutIconsTheCoinsArriveAtOnce) {
  struct Case {
    int count;
    bool withIcon;
  };
  for (const Case c : {Case{0, true}, Case{3, false}}) {
    // The capture comes before the fixture because the message is logged while the constructor
    // steps its first frame.
    LogCapture log;
    Coins coins(c.count, c.withIcon);
    EXPECT_TRUE(log.Contains("coins arrive without flying"));
    Landing landing;
    coins.manager->StartMove({0, 0, 0}, {10, 10, 0}, 0.75f, 0, &landing.hook);
    EXPECT_EQ(landing.count, 1);
    coins.manager->StartMove({0, 0, 0}, {10, 10, 0}, 0.75f, 0, nullptr);
    coins.Frames(10);
    EXPECT_EQ(landing.count, 1);
  }
}

TEST(CoinFlight, SplitValueSpreadsTheValueFromTheFirstPartOn) {
  struct Case {
    int count;
    int value;
    std::vector<int> parts;
  };
  // Each part gets the whole quotient and the first parts one more until the remainder is used up:
  // 7 over 3 is 2 each with 1 left, giving 3, 2, 2. A count of zero or less gives an empty list.
  const Case cases[] = {
      {3, 7, {3, 2, 2}}, {4, 2, {1, 1, 0, 0}}, {1, 5, {5}}, {3, 0, {0, 0, 0}}, {2, 9, {5, 4}}, {0, 5, {}}, {-2, 5, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UIMoveManager::SplitValue(c.count, c.value), c.parts) << c.count << ", " << c.value;
}
