#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gameflow/LevelSpawnManager.h"
#include "platform/core/Template.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"

using StandardAssets::SA;

namespace {

class LevelSelection : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    SA::Hide::Load();
  }
  // Level templates "Levels/Level 1" .. "Levels/Level count", each building an
  // entity named after its number.
  static void AddTemplates(int count) {
    for (int n = 1; n <= count; ++n) Resources::Add("Levels/Level " + std::to_string(n), Template{"Level " + std::to_string(n), {}});
  }
  // A level selection in a fresh scene, after its first frame.
  LevelSpawnManager& Select(int levelIndex, int levelCount, std::vector<int> tutorialLevels, bool spawn = true) {
    SA::SaveData->level = levelIndex;
    auto& levels = engine->CreateEntity("GameManager").Add<LevelSpawnManager>();
    levels.levelCount = levelCount;
    levels.tutorialLevels = std::move(tutorialLevels);
    levels.spawn = spawn;
    Frames(1);
    return levels;
  }
};

}  // namespace

TEST_F(LevelSelection, PlaysTheLevelsInOrderThenLoopsWithoutTheTutorials) {
  struct Case {
    int level;
    int levelCount;
    std::vector<int> tutorials;
    int levelNumber;
    int levelName;
    int loops;
  };
  const Case cases[] = {
      {0, 10, {1, 2}, 1, 1, 0},  // a fresh save
      {9, 10, {1, 2}, 10, 10, 0},  // the last level of the first pass
      {10, 10, {1, 2}, 11, 3, 1},  // the first loop starts after the tutorials
      {17, 10, {1, 2}, 18, 10, 1},
      {18, 10, {1, 2}, 19, 3, 2},
      {12, 5, {}, 13, 3, 2},  // no tutorials: the loop covers every level
      // A tutorial number past the last level removes nothing but still shifts the loop.
      {5, 5, {9}, 6, 5, 0},
      {6, 5, {9}, 7, 1, 1},
      // The largest index there is: the number stops there, the choice stays in the loop.
      {INT_MAX, 10, {1, 2}, INT_MAX, 3 + (INT_MAX - 2) % 8, (INT_MAX - 2) / 8},
      {INT_MAX, 1, {}, INT_MAX, 1, INT_MAX},
      // Negative indices have no template position of their own: the first level is played.
      {-1, 10, {1, 2}, 0, 1, 0},
      {INT_MIN, 10, {1, 2}, INT_MIN + 1, 1, 0},
      // More tutorial entries than the index has passed: the first level of the loop.
      {3, 3, {7, 8, 9, 10}, 4, 1, 0},
      // Every level a tutorial: past the first pass the loops play every level,
      // as if there were no tutorials.
      {1, 1, {1}, 2, 1, 1},
      {5, 2, {2, 1}, 6, 2, 2},
      {4, 2, {1, 2, 2}, 5, 1, 2},
  };
  AddTemplates(10);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.levelCount));
    LevelSpawnManager& levels = Select(c.level, c.levelCount, c.tutorials);
    EXPECT_EQ(levels.levelNumber, c.levelNumber);
    EXPECT_EQ(levels.levelName, c.levelName);
    EXPECT_EQ(levels.loops, c.loops);
    ASSERT_NE(LevelSpawnManager::currentLevel, nullptr);
    EXPECT_EQ(LevelSpawnManager::currentLevel->name(), "Level " + std::to_string(c.levelName));
    engine->Destroy(levels.entity());
    engine->Destroy(*LevelSpawnManager::currentLevel);
    Frames(1);
  }
}

TEST_F(LevelSelection, WithoutSpawningOnlyTheNumbersAreComputed) {
  AddTemplates(10);
  LevelSpawnManager& levels = Select(INT_MAX, 10, {1}, false);
  EXPECT_EQ(levels.levelNumber, INT_MAX);
  EXPECT_EQ(levels.loops, (INT_MAX - 1) / 9);
  EXPECT_EQ(levels.levelName, 0);
  EXPECT_EQ(LevelSpawnManager::currentLevel, nullptr);
}

// Nothing would be left to loop over: the selection says so and loops over
// every level rather than leave the scene without one.
TEST_F(LevelSelection, WhenEveryLevelIsATutorialItSaysSoAndLoopsOverThemAll) {
  AddTemplates(2);
  LogCapture log;
  LevelSpawnManager& levels = Select(5, 2, {1, 2});
  EXPECT_TRUE(log.Contains("LevelSpawnManager: every level is a tutorial level; the loops play every level"))
      << log.Text(Log::Level::Warning);
  EXPECT_EQ(levels.loops, 2);
  ASSERT_NE(LevelSpawnManager::currentLevel, nullptr);
  EXPECT_EQ(LevelSpawnManager::currentLevel->name(), "Level 2");
}
