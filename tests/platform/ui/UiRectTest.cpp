/*
 * Checks how an element's anchors, pivot, position and size become pixels on the screen. Elements
 * are placed under an overlay root, laid out, and compared by the screen rectangle of their draw
 * item. Position also flows the other way: a node moved directly has its place taken over by the
 * element, so later layouts keep it. Screen size and scale factor enter through the root, and
 * hidden elements are still laid out though they are not drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// The screen rectangle the renderer would draw for an entity's graphic.
Rect ScreenRectOf(const InterfaceRoot& root, const Entity& e) {
  for (const auto& it : root.items())
    if (&it.node->entity() == &e) return it.screenRect;
  // Records the failure and carries on; the empty rectangle only gives the caller something to
  // compare.
  ADD_FAILURE() << e.name() << " is not drawn";
  return {};
}

// Allows a thousandth of a pixel, as scaled positions are rarely exact in floating point.
void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

}  // namespace

TEST(UiRect, AnchorsPivotPositionAndSizeResolveToScreenPixels) {
  struct Case {
    const char* name;
    Placement placement;
    Rect expected;  // on a 720 x 1280 screen at scale 1
  };
  // A placement lists the lower and upper anchor, the pivot, the position and the size, where the
  // size is added to the span between the anchors. Stretched across the top, the width is 720 - 40
  // = 680, which leaves 20 on each side. Anchored to the middle half, the element runs from 180 to
  // 540. In the last case 720 - 800 is below zero, so the width becomes 0 at the middle, x = 360.
  const std::vector<Case> cases = {
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {310, 615, 100, 50}},
      {"top-right corner, inset", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {610, 1210, 100, 50}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}}, {5, 5, 10, 10}},
      {"pivot at its own corner", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}}, {360, 640, 100, 50}},
      {"stretched across the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 100}}, {20, 1180, 680, 100}},
      {"anchored to the middle half", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 80}}, {180, 600, 360, 80}},
      {"offsets crossing over give nothing", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-800, 0}}, {360, 0, 0, 1280}},
  };
  Engine engine;
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  std::vector<Entity*> elements;
  for (const Case& c : cases) elements.push_back(&Element(engine, root.node(), c.name, c.placement));
  InterfaceRoot::LayoutAll();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ExpectRect(ScreenRectOf(root, *elements[i]), cases[i].expected);
    // The rectangle asked for directly agrees with the layout.
    EXPECT_EQ(elements[i]->Get<UiRect>()->rect().size(), cases[i].expected.size());
  }
}

TEST(UiRect, EdgeOffsetsAndNestingFollowTheParentAndTheScaleFactor) {
  Engine engine;
  Screen::SetSize(1080, 1920);
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  InterfaceScaler& scaler = root.entity().Add<InterfaceScaler>();
  scaler.scaleMode = InterfaceScaler::ScaleMode::ScaleWithScreenSize;  // 1.5 on this screen
  // A panel in the top-right corner, and a child that fills it less a margin.
  Entity& panel = Element(engine, root.node(), "panel", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}});
  Entity& inner = Element(engine, panel.node(), "inner", Stretched());
  UiRect& r = *inner.Get<UiRect>();
  // Offsets run from the parent's lower left and upper right corners to the element's own, so a
  // margin is positive in the first and negative in the second.
  r.SetOffsetMin({5, 5});
  r.SetOffsetMax({-5, -10});
  EXPECT_EQ(r.offsetMin(), (Vec2{5, 5}));
  EXPECT_EQ(r.offsetMax(), (Vec2{-5, -10}));
  InterfaceRoot::LayoutAll();
  // At 1.5 the panel is 150 x 75 and its inset 15 and 30: x = 1080 - 15 - 150 = 915, y = 1920 - 30
  // - 75 = 1815.
  ExpectRect(ScreenRectOf(root, panel), {915, 1815, 150, 75});
  // The margins scale as well: 915 + 7.5 = 922.5, and the size is (100 - 10) x 1.5 = 135 by (50 -
  // 15) x 1.5 = 52.5.
  ExpectRect(ScreenRectOf(root, inner), {922.5f, 1822.5f, 135, 52.5f});

  // On another screen the corner element stays in its corner.
  Screen::SetSize(720, 1280);  // scale 1
  InterfaceRoot::LayoutAll();
  ExpectRect(ScreenRectOf(root, panel), {610, 1210, 100, 50});
  ExpectRect(ScreenRectOf(root, inner), {615, 1215, 90, 35});
}

TEST(UiRect, MovingTheNodeDirectlyMovesTheElement) {
  Engine engine;
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  Entity& coin = Element(engine, root.node(), "coin", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {20, 20}});
  InterfaceRoot::LayoutAll();
  // The pivot lies 50 in from the corner, at (670, 1230), and the square reaches 10 to each side
  // of it.
  ExpectRect(ScreenRectOf(root, coin), {660, 1220, 20, 20});

  // A flight puts the icon at a pixel position; layouts keep it there.
  coin.node().SetPosition({100, 200, 0});
  InterfaceRoot::LayoutAll();
  // The second layout shows that the position taken over from the node does not drift when it is
  // applied again.
  InterfaceRoot::LayoutAll();
  ExpectRect(ScreenRectOf(root, coin), {90, 190, 20, 20});
  // Counted from the anchor, which is still the top-right corner at (720, 1280).
  EXPECT_EQ(coin.Get<UiRect>()->anchoredPosition(), (Vec2{100 - 720, 200 - 1280}));

  // Anchors moved afterwards carry the element along.
  coin.Get<UiRect>()->SetAnchors({0, 0}, {0, 0});
  InterfaceRoot::LayoutAll();
  // The offset of (-620, -1080) is kept and now counts from the bottom-left corner, so the element
  // lands off the screen; the further 10 is half its size.
  ExpectRect(ScreenRectOf(root, coin), {100 - 720 - 10, 200 - 1280 - 10, 20, 20});
  coin.Get<UiRect>()->SetAnchoredPosition({30, 40});
  EXPECT_EQ(coin.node().position(), (Vec3{30, 40, 0}));  // at once, before any layout
}

TEST(UiRect, HiddenElementsAreLaidOutWhereTheyWillShow) {
  Engine engine;
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  Entity& panel = Element(engine, root.node(), "win panel", Stretched(), false);
  Entity& icon = Element(engine, panel.node(), "money icon", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {20, 20}});
  panel.SetActive(false);
  InterfaceRoot::LayoutAll();
  // The panel has no graphic of its own, and its icon is hidden along with it.
  EXPECT_TRUE(root.items().empty());
  // Placed all the same, at 720 - 50 and 1280 - 50, so code may aim at the icon before the panel
  // is shown.
  EXPECT_EQ(icon.node().position(), (Vec3{670, 1230, 0}));
}
