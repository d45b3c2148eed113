/*
 * Checks the factor that turns interface units into pixels, first as a calculation for given
 * screen sizes, then through its effect on a root. The scaler compares the screen with a reference
 * size and picks or blends the two side ratios according to its mode. A layout then applies the
 * factor to the root's node, whose rectangle becomes the screen size divided by it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "support/LogCapture.h"

using Mode = InterfaceScaler::ScaleMode;
using Match = InterfaceScaler::ScreenMatchMode;

TEST(InterfaceScaler, ScaleFactorFollowsTheMatchedSideOfTheReference) {
  struct Case {
    const char* name;
    Vec2 screen;
    Mode mode;
    Match match;
    float matchValue;
    float expected;
  };
  // The reference is left at its default of 720 x 1280. A screen of 1536 x 2048 gives the ratios
  // 1536 / 720 = 2.13 and 2048 / 1280 = 1.6. A match of 0 takes the width's, 1 the height's, and
  // 0.5 the root of their product, about 1.85.
  const std::vector<Case> cases = {
      {"9:16 phone matching width", {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1.5f},
      {"3:4 tablet matching height", {1536, 2048}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, 1.6f},
      {"tall 9:19.5 phone matching width", {1080, 2340}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1.5f},
      {"the reference itself", {720, 1280}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.3f, 1.0f},
      {"halfway: geometric mean of the ratios", {1536, 2048}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight,
       0.5f, std::sqrt(1536.0f / 720.0f * 1.6f)},
      {"match above 1 is clamped", {1536, 2048}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 3, 1.6f},
      {"expand takes the smaller ratio", {1536, 2048}, Mode::ScaleWithScreenSize, Match::Expand, 0, 1.6f},
      {"shrink takes the larger ratio", {1536, 2048}, Mode::ScaleWithScreenSize, Match::Shrink, 0, 1536.0f / 720.0f},
      {"constant pixel size ignores the screen", {1536, 2048}, Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0,
       2.0f},
  };
  Engine engine;
  InterfaceScaler& s = engine.CreateEntity("root").Add<InterfaceScaler>();
  // Stays set for all cases, which shows that the screen-size modes pay no heed to it; only the
  // constant mode returns it.
  s.scaleFactor = 2.0f;
  for (const Case& c : cases) {
    s.scaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.matchWidthOrHeight = c.matchValue;
    EXPECT_FLOAT_EQ(s.ScaleFactorFor(c.screen), c.expected) << c.name;
  }
}

TEST(InterfaceScaler, BadReferenceLogsOnceAndFallsBackToOne) {
  Engine engine;
  InterfaceScaler& s = engine.CreateEntity("root").Add<InterfaceScaler>();
  s.scaleMode = Mode::ScaleWithScreenSize;
  // A width of zero gives no usable ratio, so the factor falls back to 1.
  s.referenceResolution = {0, 1280};
  // Must be in place before the first call, as that is the one that logs. The second call gives
  // the same answer silently.
  LogCapture log;
  EXPECT_EQ(s.ScaleFactorFor({1080, 1920}), 1.0f);
  EXPECT_EQ(s.ScaleFactorFor({1080, 1920}), 1.0f);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(InterfaceScaler, RootSpansTheScreenInInterfaceUnits) {
  Engine engine;
  Screen::SetSize(1080, 1920);
  Entity& e = engine.CreateEntity("canvas");
  InterfaceRoot& root = e.Add<InterfaceRoot>();
  InterfaceScaler& s = e.Add<InterfaceScaler>();
  s.scaleMode = Mode::ScaleWithScreenSize;
  InterfaceRoot::LayoutAll();
  EXPECT_FLOAT_EQ(root.scaleFactor(), 1.5f);
  // 1080 / 1.5 = 720 and 1920 / 1.5 = 1280, measured from the root's middle. Both sides give the
  // ratio 1.5, so the result does not depend on how they are matched.
  EXPECT_EQ(root.rect(), (Rect{-360, -640, 720, 1280}));
  // Under an overlay a world position is a pixel position.
  EXPECT_EQ(e.node().position(), (Vec3{540, 960, 0}));
  // The node carries the factor as its scale, which is how elements placed in units end up in
  // pixels.
  EXPECT_EQ(e.node().localScale(), (Vec3{1.5f, 1.5f, 1.5f}));

  // A disabled scaler leaves pixels as units.
  s.SetEnabled(false);
  InterfaceRoot::LayoutAll();
  EXPECT_FLOAT_EQ(root.scaleFactor(), 1.0f);
  // One unit is one pixel again, so the rectangle is the whole screen around its middle.
  EXPECT_EQ(root.rect(), (Rect{-540, -960, 1080, 1920}));
}
