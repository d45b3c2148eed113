/*
 * Checks curve evaluation against values worked out by hand, and the bounds and repeatability of
 * the engine's random numbers.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Random.h"

TEST(KeyCurve, EvaluatesHermiteBetweenKeysAndHoldsOutside) {
  KeyCurve line = KeyCurve::Linear(0, 0, 2, 10);
  KeyCurve smooth = KeyCurve::Smooth(0, 0, 1, 1);
  KeyCurve bent({{0, 0, 0, 0}, {1, 1, 2, 2}, {3, 0, 0, 0}});
  struct Case {
    const KeyCurve* curve;
    float t, expected;
  };
  // Times before the first or after the last key give that key's value. For the smooth curve, t =
  // 0.25 gives 0.1875 - 0.03125 = 0.15625.
  const Case cases[] = {
      {&line, -1, 0},   {&line, 0.5f, 2.5f}, {&line, 1, 5},      {&line, 5, 10},
      {&smooth, 0.5f, 0.5f}, {&smooth, 0.25f, 0.15625f},   // 3t^2 - 2t^3
      {&bent, 1, 1},    {&bent, 0.5f, 0.25f},  // h01 + h11*dt*in = 0.5 + (-0.125)*2
      {&bent, 4, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
  EXPECT_FLOAT_EQ(bent.length(), 3.0f);
  EXPECT_FLOAT_EQ(KeyCurve().Evaluate(1), 0.0f);
}

TEST(Random, SeededAndWithinRange) {
  Engine engine;  // the generator is the engine's
  Random::Seed(7);
  int first = Random::Range(0, 1000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000), first);
  // The integer range leaves out its upper bound, so Range(3, 6) yields 3 to 5; over 2000 draws
  // both ends should turn up.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawLow |= v == 3;
    sawHigh |= v == 5;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
}
