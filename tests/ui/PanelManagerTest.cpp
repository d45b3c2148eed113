/*
 * Checks which panels PanelManager shows as the game moves between menu, play and win, with one
 * canvas holding two menus, a panel that starts inactive and no settings panel. A frame has to run
 * before the manager is read and its panels are counted.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"

TEST_F(FrameworkFixture, PanelsSwitchByTypeAndOnlyTheFirstHolderOfATypeCounts) {
  Scene& s = engine->scenes().activeScene();
  Entity& canvas = AddPanels(s, {PanelType::menu, PanelType::game, PanelType::win, PanelType::level, PanelType::coins});
  Entity& second = s.CreateEntity("second menu", &canvas.node());
  second.Add<PanelTypeHolder>(PanelType::menu);
  canvas.FindChild("win")->SetActive(false);  // inactive panels are found too
  Entity& outside = s.CreateEntity("outside");
  outside.Add<PanelTypeHolder>(PanelType::lose);
  Frames(1);
  PanelManager& pm = *PanelManager::manager;
  // Five panels from AddPanels and the second menu make six.
  EXPECT_EQ(pm.allPanels().size(), 6u);  // not the one outside the root hierarchy
  EXPECT_TRUE(Shown(canvas, PanelType::menu));
  EXPECT_FALSE(second.activeSelf());  // only the first menu is shown
  EXPECT_TRUE(Shown(canvas, PanelType::level));
  EXPECT_TRUE(Shown(canvas, PanelType::coins));
  EXPECT_FALSE(Shown(canvas, PanelType::game));

  // The level panel stays up during play and goes away on a win, while the coins stay through
  // both.
  pm.GamePanel();
  EXPECT_TRUE(Shown(canvas, PanelType::game));
  EXPECT_TRUE(Shown(canvas, PanelType::level));
  pm.WinPanel();
  EXPECT_TRUE(Shown(canvas, PanelType::win));
  EXPECT_FALSE(Shown(canvas, PanelType::level));
  EXPECT_TRUE(Shown(canvas, PanelType::coins));

  LogCapture log;
  // No holder of this type exists, so the request ends as a log line and changes no panel.
  pm.Activate(PanelType::settings, true);
  EXPECT_TRUE(log.Contains("SA: Panel not found: settings"));
  pm.SettingsPanel();  // hides everything, finds no settings panel
  for (PanelType t : {PanelType::menu, PanelType::game, PanelType::win, PanelType::level, PanelType::coins})
    EXPECT_FALSE(Shown(canvas, t)) << PanelTypeName(t);
}
