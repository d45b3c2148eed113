/*
 * Hits a Health on a bare entity and checks which event answers. From 10, the hits of 4, 5, 1 and
 * 3 leave 6, 1, 0 and -3: above zero OnHit is raised, at or below it OnDeath, again for a hit
 * after death.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "convoy/Health.h"
#include "platform/core/Engine.h"

using Vantor::HealthSystem::Health;

TEST(Health, EveryHitRaisesOnHitUntilTheOneThatEmptiesIt) {
  Engine engine;
  Health& health = engine.CreateEntity("Prop").Add<Health>();
  std::string heard;
  health.OnHit.AddListener([&] { heard += "hit "; });
  health.OnDeath.AddListener([&] { heard += "death "; });
  health.InitializeHealth(10);
  health.GetHit(4);
  health.GetHit(5);
  health.GetHit(1);
  health.GetHit(3);
  EXPECT_EQ(heard, "hit hit death death ");
  EXPECT_EQ(health.currentHealth(), -3);
}

TEST(Health, StartsAtNoLessThanZero) {
  Engine engine;
  Health& health = engine.CreateEntity("Prop").Add<Health>();
  health.InitializeHealth(-5);
  EXPECT_EQ(health.currentHealth(), 0);
  health.InitializeHealth(7);
  EXPECT_EQ(health.currentHealth(), 7);
}
