/*
 * Checks when a line counts as shown and that replacing its points leaves its storage where it
 * was. The visibility rows differ from the drawn case in one condition at a time, each on a fresh
 * engine, so a flag set for one row cannot leak into the next.
 */
#include "platform/effects/LineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

TEST(LineRenderer, IsDrawnOnlyWhenShownLiveAndWithAtLeastTwoPoints) {
  struct Case {
    const char* name;
    int points;
    bool shown;
    bool active;
    bool enabled;
    bool drawn;
  };
  const Case cases[] = {
      {"beam on a hit", 2, true, true, true, true},
      {"hidden", 2, false, true, true, false},
      {"one point is no line", 1, true, true, true, false},
      {"entity hidden", 2, true, false, true, false},
      {"behaviour disabled", 2, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Entity& plasma = engine.CreateEntity("plasma");
    LineRenderer& beam = plasma.Add<LineRenderer>();
    std::vector<Vec3> points(static_cast<size_t>(c.points), Vec3(0.0f, 1.0f, 0.0f));
    beam.SetPoints(points);
    beam.SetShown(c.shown);
    plasma.SetActive(c.active);
    beam.SetEnabled(c.enabled);
    EXPECT_EQ(beam.isShown(), c.drawn);
  }
}

TEST(LineRenderer, ResettingTheBeamEveryFrameReusesItsStorage) {
  Engine engine;
  LineRenderer& beam = engine.CreateEntity("plasma").Add<LineRenderer>();
  const Vec3 first[2] = {{0, 1, 0}, {0, 1, 9}};
  beam.SetPoints(first);
  // Taken after the first SetPoints, so the ten later calls of the same size must all write into
  // this one buffer for the addresses to match.
  const Vec3* storage = beam.points().data();
  for (int i = 0; i < 10; ++i) {
    const Vec3 next[2] = {{0, 1, 0}, {0, 1, static_cast<float>(i)}};
    beam.SetPoints(next);
  }
  EXPECT_EQ(beam.points().data(), storage);
  ASSERT_EQ(beam.pointCount(), 2);
  // The last pass has i = 9, hence z = 9.
  EXPECT_EQ(beam.points()[1], Vec3(0, 1, 9));
  beam.SetPoint(1, {2, 2, 2});
  EXPECT_EQ(beam.points()[1], Vec3(2, 2, 2));
}
