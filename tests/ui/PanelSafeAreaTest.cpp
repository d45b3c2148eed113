/*
 * Checks that PanelSafeArea renames its entity and stretches its rectangle over the screen's safe
 * area once, in the first frame. The screen is set up before that frame, and a later change of the
 * area must leave the anchors alone.
 */
#include "ui/PanelSafeArea.h"

#include <gtest/gtest.h>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"

TEST(PanelSafeArea, SpansTheSafeAreaAtStartUpAndThenLeavesItAlone) {
  Engine engine;
  Screen::SetSize(1080, 1920);
  Screen::SetSafeArea({54, 96, 972, 1728});
  Entity& panel = engine.CreateEntity("SafeArea");
  UiRect& rect = panel.Add<UiRect>();
  rect.SetAnchoredPosition({30, 40});
  panel.Add<PanelSafeArea>();
  engine.Step(1.0f / 60.0f);

  EXPECT_EQ(panel.name(), "pan_safeArea");
  // The anchors are fractions of the screen: 54 / 1080 and 96 / 1920 give 0.05, (54 + 972) / 1080
  // and (96 + 1728) / 1920 give 0.95.
  EXPECT_FLOAT_EQ(rect.anchorMin().x, 0.05f);
  EXPECT_FLOAT_EQ(rect.anchorMin().y, 0.05f);
  EXPECT_FLOAT_EQ(rect.anchorMax().x, 0.95f);
  EXPECT_FLOAT_EQ(rect.anchorMax().y, 0.95f);
  for (Vec2 offset : {rect.offsetMin(), rect.offsetMax()}) {
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    EXPECT_FLOAT_EQ(offset.y, 0.0f);
  }

  // A later change (the phone turned) is not followed.
  Screen::SetSafeArea({0, 0, 1080, 1920});
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(rect.anchorMin().x, 0.05f);
  EXPECT_FLOAT_EQ(rect.anchorMax().y, 0.95f);
}
