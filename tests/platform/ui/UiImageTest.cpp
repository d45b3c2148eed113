/*
 * Checks how much of an image is shown: the fill amount is kept within 0 to 1, and a straight fill
 * cuts the rectangle down to that share, starting from one edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UiImage.h"
#include "support/LogCapture.h"

using Fill = UiImage::FillDirection;

TEST(UiImage, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float set;
    float expected;
    bool logs;
  };
  // Infinity is clamped like any number that is too large. NaN has no place in the range, so it
  // becomes 0 and is the one input that logs.
  const std::vector<Case> cases = {
      {0.3f, 0.3f, false}, {0.0f, 0.0f, false}, {1.0f, 1.0f, false},   {-0.5f, 0.0f, false},
      {1.7f, 1.0f, false}, {INFINITY, 1.0f, false}, {NAN, 0.0f, true},
  };
  Engine engine;
  UiImage& image = engine.CreateEntity("bar").Add<UiImage>();
  EXPECT_EQ(image.fillAmount(), 1.0f);  // a new image is whole
  for (const Case& c : cases) {
    LogCapture log;
    // Starts each case from a value that no case expects, so a call that did nothing would show.
    image.SetFillAmount(0.5f);
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.expected) << c.set;
    EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u) << c.set;
  }
}

TEST(UiImage, StraightFillsCutTheRectangleFromTheirStartingEdge) {
  struct Case {
    Fill direction;
    Rect expected;
  };
  const Rect full{10, 20, 200, 40};
  // A quarter of 200 x 40 is 50 wide or 10 high. From the right it starts at 10 + 200 - 50 = 160,
  // from the top at 20 + 40 - 10 = 50, with y counted upwards.
  const std::vector<Case> cases = {
      {Fill::LeftToRight, {10, 20, 50, 40}},
      {Fill::RightToLeft, {160, 20, 50, 40}},
      {Fill::BottomToTop, {10, 20, 200, 10}},
      {Fill::TopToBottom, {10, 50, 200, 10}},
      {Fill::RadialClockwise, full},  // cut by the renderer
  };
  Engine engine;
  UiImage& image = engine.CreateEntity("bar").Add<UiImage>();
  image.SetFillAmount(0.25f);
  for (const Case& c : cases) {
    image.fillDirection = c.direction;
    EXPECT_EQ(image.FilledRect(full), c.expected) << static_cast<int>(c.direction);
  }
}
