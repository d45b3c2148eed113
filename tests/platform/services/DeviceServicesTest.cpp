// Haptics and network reachability: the parts that can be pinned down without
// a controller in the hand or a cable to pull.
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "platform/services/NetworkReachability.h"
#include "support/LogCapture.h"

TEST(Haptics, EveryTypeHasAPulseAndImpactsGrowWithTheirWeight) {
  using T = Haptics::Type;
  for (T type : {T::Selection, T::Success, T::Warning, T::Failure, T::LightImpact, T::MediumImpact, T::HeavyImpact}) {
    Haptics::Pattern p = Haptics::PatternOf(type);
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_GT(p.durationMs, 0u);
    EXPECT_GT(p.lowFrequency + p.highFrequency, 0.0f);
    EXPECT_LE(p.lowFrequency, 1.0f);
    EXPECT_LE(p.highFrequency, 1.0f);
  }
  Haptics::Pattern light = Haptics::PatternOf(T::LightImpact), medium = Haptics::PatternOf(T::MediumImpact),
                   heavy = Haptics::PatternOf(T::HeavyImpact);
  EXPECT_LT(light.lowFrequency, medium.lowFrequency);
  EXPECT_LT(medium.lowFrequency, heavy.lowFrequency);
}

TEST(Haptics, WithoutAControllerPlayDoesNothingAndLogsAtMostOnce) {
  LogCapture log;
  Haptics haptics;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(haptics.Play(Haptics::Type::HeavyImpact));
  EXPECT_LE(log.lines().size(), 1u);
  EXPECT_EQ(log.lines().size(), haptics.unavailable() ? 1u : 0u);
}

TEST(NetworkReachability, OnlyAnAddressedInterfaceThatIsUpRunningAndNotLoopbackCounts) {
  struct Case {
    unsigned flags;
    int family;
    bool usable;
  };
  const Case cases[] = {
      {IFF_UP | IFF_RUNNING, AF_INET, true},
      {IFF_UP | IFF_RUNNING, AF_INET6, true},
      {IFF_UP | IFF_RUNNING | IFF_LOOPBACK, AF_INET, false},
      {IFF_UP, AF_INET, false},        // cable out: up but not running
      {IFF_RUNNING, AF_INET, false},   // switched off
      {IFF_UP | IFF_RUNNING, AF_PACKET, false},  // a link without an address
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " family " << c.family);
    EXPECT_EQ(NetworkReachability::IsUsableInterface(c.flags, c.family), c.usable);
  }
}

TEST(NetworkReachability, AsksAgainOnlyAfterTheRefreshTimeOfRealTime) {
  Engine engine;
  int probes = 0;
  bool network = true;
  NetworkReachability reach([&] { ++probes; return network; }, 1.0f);
  EXPECT_TRUE(reach.reachable());
  EXPECT_EQ(probes, 1);
  network = false;
  engine.clock().timeScale = 0.0f;  // a paused game still notices the network go
  for (int i = 0; i < 40; ++i) {
    engine.Step(0.02f);
    EXPECT_TRUE(reach.reachable());  // cached for the first 0.8 s
  }
  EXPECT_EQ(probes, 1);
  for (int i = 0; i < 11; ++i) engine.Step(0.02f);  // past 1 s
  EXPECT_FALSE(reach.reachable());
  EXPECT_EQ(probes, 2);
}
