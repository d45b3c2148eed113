/*
 * Pins small geometry helpers to hand-worked values: facing rotations and directions, nearest
 * entity in a list, array statistics, range and angle helpers, and a three-point curve. The cases
 * are independent, and only the nearest-entity one builds an Engine, because entities are created
 * through it. Many inputs sit on an edge, such as coincident points, an empty list, ties or a
 * parameter outside 0 to 1.
 */
#include <gtest/gtest.h>

#include "support/VecExpect.h"

#include "geometry/CurveManager.h"
#include "geometry/Utils.h"
#include "platform/core/Engine.h"

TEST(Utils, LookAtAndDirection) {
  EXPECT_EQ(Utils::LookAt({1, 2, 3}, {1, 2, 3}, false, false), Quat::identity());
  EXPECT_EQ(Utils::LookAt({0, 0, 0}, {0, 5, 0}, false, true), Quat::identity());  // straight above, flattened
  ExpectVec(Utils::LookAt({0, 0, 0}, {3, 5, 4}, false, true) * Vec3::forward(), {0.6f, 0, 0.8f});
  // The third argument turns the result round and the fourth drops height: (3, 5, 4) flattens to
  // (3, 0, 4), length 5, so forward is (0.6, 0, 0.8), negated here.
  ExpectVec(Utils::LookAt({0, 0, 0}, {3, 5, 4}, true, true) * Vec3::forward(), {-0.6f, 0, -0.8f});
  ExpectVec(Utils::LookAt({0, 0, 0}, {3, 5, 4}, true, true) * Vec3::up(), {0, 1, 0});
  // Not flattened: it faces the target itself.
  ExpectVec(Utils::LookAt({0, 0, 0}, {0, 3, 4}, false, false) * Vec3::forward(), {0, 0.6f, 0.8f});

  ExpectVec(Utils::Direction({0, 0, 0}, {0, 3, 4}, false, true), {0, 0, 0.8f});  // height dropped after normalising
  ExpectVec(Utils::Direction({0, 0, 0}, {0, 3, 4}, true, false), {0, -0.6f, -0.8f});
  // Points about 0.000005 apart count as coincident and give zero, not a unit vector.
  ExpectVec(Utils::Direction({1, 1, 1}, {1, 1, 1.000005f}, false, false), {0, 0, 0});
}

TEST(Utils, ClosestObjectFromAListTakesTheFirstAmongEquals) {
  Engine engine;
  Entity& a = engine.CreateEntity("a");
  Entity& b = engine.CreateEntity("b");
  Entity& c = engine.CreateEntity("c");
  a.node().SetPosition({5, 0, 0});
  b.node().SetPosition({0, 0, -2});
  c.node().SetPosition({2, 0, 0});
  EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, {}), nullptr);
  // b and c are both 2 away, so list order decides; the next line swaps them to prove it.
  EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, {&a, &b, &c}), &b);
  EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, {&a, &c, &b}), &c);
}

TEST(Utils, ArrayStatisticsPickTheLastMatchingIndex) {
  struct Case {
    std::vector<float> values;
    std::pair<float, int> highest, lowest, average;
  };
  const Case cases[] = {
      {{1, 3, 3}, {3, 2}, {1, 0}, {7.0f / 3.0f, 0}},
      {{2, 1, 1, 5}, {5, 3}, {1, 2}, {2.25f, 0}},
      {{1, 2, 3}, {3, 2}, {1, 0}, {2, 1}},
      {{1, 2}, {2, 1}, {1, 0}, {1.5f, 0}},
      {{-4}, {-4, 0}, {-4, 0}, {-4, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::GetHighestFloat(c.values), c.highest);
    EXPECT_EQ(Utils::GetLowestFloat(c.values), c.lowest);
    EXPECT_EQ(Utils::GetAvarage(c.values), c.average);
  }
}

TEST(Utils, SmallHelpers) {
  EXPECT_FLOAT_EQ(Utils::ReturnIn01Range(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(Utils::ReturnIn01Range(2, 4, 1), 0.0f);
  EXPECT_FLOAT_EQ(Utils::ReturnIn01Range(2, 4, 9), 1.0f);
  EXPECT_FLOAT_EQ(Utils::ReturnIn01Range(4, 2, 3.5f), 0.25f);  // a falling range works too
  ExpectVec(Utils::ChangeVector({1, 2, 3}, {7, 8, 9}, true, false, true), {7, 2, 9});
  EXPECT_NEAR(Utils::Angle({1, 0, 0}, {0, 0, 2}), 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Utils::Angle({0, 0, 0}, {0, 0, 2}), 0.0f);
  // The mean of the points, not the centre of their bounds, which would have z = 3.
  ExpectVec(Utils::MidPoint({{0, 0, 0}, {2, 4, 6}, {4, 2, 0}}), {2, 2, 2});
}

TEST(CurveManager, ClampedAndUnclampedParabola) {
  Vec3 a{0, 0, 0}, b{1, 4, 0}, c{2, 0, 8};
  ExpectVec(CurveManager::Curve(a, b, c, 0.5f), a * 0.25f + b * 0.5f + c * 0.25f);
  ExpectVec(CurveManager::Curve(a, b, c, 2.0f), c);
  ExpectVec(CurveManager::Curve(a, b, c, -1.0f), a);
  // The weights are (1-t)², 2t(1-t) and t², which at t = 2 are 1, -4 and 4.
  ExpectVec(CurveManager::CurveUnclamped(a, b, c, 2.0f), a - b * 4.0f + c * 4.0f, 1e-4f);
}
