/*
 * Checks how a label picks its font size to fit its rectangle, and how the built-in metrics
 * measure text. The fitting tests install metrics with square characters, so the expected sizes
 * can be worked out by hand. A label asks the installed metrics for the size of its text and looks
 * for the largest font size, within its range, that fits both ways. Setting a new text refits at
 * once, while a new rectangle is taken up by the next layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiTestSupport.h"
#include "support/LogCapture.h"

using namespace uitest;

namespace {

// Every character as wide as the size, lines exactly the size apart.
class SquareGlyphs : public TextMetrics {
 public:
  // The width comes from the longest line and the height from the number of lines, so "AB\nCD" at
  // size 25 measures 50 x 50. Empty text is one line of no width. Bytes are counted, which equals
  // characters for the plain texts used here.
  Vec2 Measure(std::string_view text, std::string_view, int size) const override {
    size_t widest = 0, column = 0, lines = 1;
    for (char c : text) {
      if (c == '\n') {
        ++lines;
        column = 0;
      } else {
        widest = std::max(widest, ++column);
      }
    }
    return {static_cast<float>(widest * size), static_cast<float>(lines * size)};
  }
};

}  // namespace

TEST(TextLabel, BestFitChoosesTheLargestSizeThatFits) {
  struct Case {
    const char* name;
    std::string text;
    Vec2 rect;
    int min, max;
    int expected;
    bool logs = false;
  };
  // Ten characters fit a width of 300 up to size 300 / 10 = 30, and two lines fit a height of 50
  // up to 50 / 2 = 25. Five characters at 40 need only 200 of the 300, so there the height
  // decides.
  const std::vector<Case> cases = {
      {"height limits", "ABCDE", {300, 40}, 10, 60, 40},
      {"width limits", "ABCDEFGHIJ", {300, 100}, 10, 60, 30},
      {"two lines", "AB\nCD", {300, 50}, 10, 60, 25},
      {"room to spare stops at the largest", "A", {300, 300}, 10, 60, 60},
      {"nothing fits: the smallest", "ABCDEFGHIJ", {50, 50}, 10, 60, 10},
      {"a reversed range logs and takes the minimum", "A", {300, 300}, 30, 20, 30, true},
  };
  SquareGlyphs metrics;
  Engine engine;
  TextMetrics::Install(&metrics);
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case starts the count at zero. The reversed range must log one line
    // in total, however often the size is asked for below.
    LogCapture log;
    Entity& e = Element(engine, root.node(), "label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, c.rect}, false);
    TextLabel& label = e.Add<TextLabel>();
    label.bestFit = true;
    label.bestFitMinSize = c.min;
    label.bestFitMaxSize = c.max;
    label.SetText(c.text);
    // Before any layout the label measures against its rectangle as it stands.
    EXPECT_EQ(label.bestFitSize(), c.expected);
    InterfaceRoot::LayoutAll();
    EXPECT_EQ(label.bestFitSize(), c.expected);
    EXPECT_EQ(label.drawnFontSize(), c.expected);
    EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u);
    engine.DestroyImmediate(e);
  }
}

TEST(TextLabel, BestFitFollowsTextAndRectangleChanges) {
  SquareGlyphs metrics;
  Engine engine;
  TextMetrics::Install(&metrics);
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  Entity& e = Element(engine, root.node(), "label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}}, false);
  TextLabel& label = e.Add<TextLabel>();
  label.fontSize = 18;
  EXPECT_EQ(label.bestFitSize(), 18);  // off: the plain size
  label.bestFit = true;
  label.bestFitMinSize = 1;
  label.bestFitMaxSize = 100;
  label.SetText("1234");
  InterfaceRoot::LayoutAll();
  // Four characters share a width of 200, which gives 50; the height of 100 would allow more.
  EXPECT_EQ(label.bestFitSize(), 50);
  label.SetText("12345678");
  // Eight characters in the same width: 200 / 8 = 25.
  EXPECT_EQ(label.bestFitSize(), 25);  // new text: refitted at once
  e.Get<UiRect>()->SetSizeDelta({400, 100});
  InterfaceRoot::LayoutAll();
  // 400 / 8 = 50.
  EXPECT_EQ(label.bestFitSize(), 50);  // a new rectangle: refitted by the layout
}

TEST(TextMetrics, BuiltInMetricsCountCharactersAndLines) {
  const TextMetrics& m = TextMetrics::Current();
  EXPECT_EQ(m.Measure("LEVEL", "", 10), (Vec2{30, 12}));
  EXPECT_EQ(m.Measure("AB\nCDEF", "", 10), (Vec2{24, 24}));
  EXPECT_EQ(m.Measure("\xC3\xA9t\xC3\xA9", "", 10), (Vec2{18, 12}));  // three characters in five bytes
}
