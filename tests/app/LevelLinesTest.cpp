// A windowed game prints one line for each level it finishes; the autopilot
// plays the level here, through the same phases a player's run raises.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "app/LevelLines.h"
#include "content/ResourceLoader.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

TEST(LevelLines, AFinishedLevelIsOneLineWithItsNumberResultAndCars) {
  TempDir dir;
  Engine engine;
  Screen::SetSize(450, 800);
  ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  EngineSetup::Install(engine, dir.str());
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    const LevelLines lines(engine, out);
    Autopilot pilot(2);
    HeadlessLoop::Run(engine, 36000, nullptr, nullptr, &pilot);
    ASSERT_EQ(pilot.results().size(), 2u);
  }
  std::rewind(out);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  EXPECT_EQ(text.rfind("ironroad: level 1 (Level 1): won in ", 0), 0u) << text;
  const size_t second = text.find("\nironroad: level 2 (Level 2): won in ");
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_NE(text.find(", cars ", second), std::string::npos) << text;
  // One line a level, and none for a level still being played.
  size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 2u) << text;
}
