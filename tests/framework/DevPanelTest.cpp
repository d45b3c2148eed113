/*
 * Types texts into a DevPanel's field and checks the level in memory after each call; "-" and an
 * empty text leave the 12 set before.
 */
#include <gtest/gtest.h>

#include "framework/DevPanel.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/UiTextInput.h"
#include "support/FrameworkFixture.h"

using namespace StandardAssets;

TEST_F(FrameworkFixture, DevPanelChangesTheLevelInMemoryOnlyAndIgnoresNonNumbers) {
  SA::Hide::Load();
  SA::SaveData->coins = 400;
  SA::Save();
  Entity& panel = engine->CreateEntity("dev");
  auto& dev = panel.Add<DevPanel>();
  auto& field = engine->CreateEntity("ipf", &panel.node()).Add<UiTextInput>();
  dev.ipf = &field;
  struct Case {
    const char* typed;
    int level;
  };
  for (Case c : {Case{"12", 12}, Case{"-", 12}, Case{"", 12}, Case{"-3", -3}}) {
    field.SetText(c.typed);
    dev.Call();
    EXPECT_EQ(SA::SaveData->level, c.level) << c.typed;
  }
  dev.ResetData();
  EXPECT_EQ(SA::SaveData->level, 0);
  EXPECT_EQ(SA::SaveData->coins, 50);
  // Nothing reached the file: the next start restores the old progress.
  SA::SaveData = nullptr;
  // Clearing the record first makes Load go back to the file. The 400 coins saved at the start,
  // not the 50 of the reset, prove that the panel wrote nothing.
  SA::Hide::Load();
  EXPECT_EQ(SA::SaveData->coins, 400);
  EXPECT_EQ(SA::SaveData->level, 0);
}
