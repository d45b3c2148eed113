#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/stages/StageFixture.h"
#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using StandardAssets::SA;

class LevelFiles : public StageFixture {};

std::string LevelWith(const std::string& director) {
  return R"({"components": [{"type": "LevelManager", "fields": )" + director + "}]}";
}

}  // namespace

// A level file that names what does not exist, or is not a level at all, is
// refused with its fault named, and the first level is played in its place.
TEST_F(LevelFiles, AFaultyLevelIsRefusedAndTheFirstIsPlayedInstead) {
  const std::string first = LevelWith(R"({"stages": [{"enemyTypes": ["Enemy1", "Enemy1"]}], "gridSize": [3, 2]})");
  const std::string refused = "resources/Levels/Level 2.json: this level is refused";
  const std::string replaced = "resources/Levels/Level 2.json: Level 1 is played in its place";
  struct Case {
    const char* what;
    std::string level2;
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {"an enemy type that does not exist",
       LevelWith(R"({"stages": [{"enemyTypes": ["Enemy2", "Enemy9"]}]})"),
       {"resources/Levels/Level 2.json: components[0].fields.stages[0].enemyTypes[1]: expected one of \"Enemy1\"",
        refused, replaced}},
      {"a boss type that does not exist",
       LevelWith(R"({"stages": [{"enemyTypes": ["Enemy2"]}], "bossType": "Boss7"})"),
       {"resources/Levels/Level 2.json: components[0].fields.bossType: expected one of \"Boss1\"", refused, replaced}},
      {"a stage larger than the largest formation",
       LevelWith(R"({"stages": [{"enemyTypes": ["Enemy2", "Enemy2", "Enemy2", "Enemy2", "Enemy2", "Enemy2",
                                                 "Enemy2", "Enemy2", "Enemy2", "Enemy2", "Enemy2"]}]})"),
       {"resources/Levels/Level 2.json: components[0].fields.stages[0].enemyTypes: expected a list of at most 10",
        refused, replaced}},
      {"stages that are not a list", LevelWith(R"({"stages": 3})"),
       {"resources/Levels/Level 2.json: components[0].fields.stages: expected a list", refused, replaced}},
      {"not a level file", "[1, 2]", {"resources/Levels/Level 2.json: expected a JSON object", replaced}},
      // Without a director a level has no garage and no run.
      {"no stage director", R"({"name": "Level 2", "components": [{"type": "MeshRenderer"}]})",
       {"resources/Levels/Level 2.json: components: expected a LevelManager", refused, replaced}},
      {"no components at all", R"({"name": "Level 2"})",
       {"resources/Levels/Level 2.json: components: expected a LevelManager", refused, replaced}},
      // A car takes two neighbouring cells of one column: columns of one cell hold none.
      {"a grid of one cell", LevelWith(R"({"stages": [{"enemyTypes": ["Enemy2"]}], "gridSize": [1, 1]})"),
       {"resources/Levels/Level 2.json: components[0].fields.gridSize[1]: expected a number from 2 to 10", refused,
        replaced}},
      {"a grid of one row", LevelWith(R"({"stages": [{"enemyTypes": ["Enemy2"]}], "gridSize": [6, 1]})"),
       {"resources/Levels/Level 2.json: components[0].fields.gridSize[1]: expected a number from 2 to 10", refused,
        replaced}},
      {"a grid past its bounds", LevelWith(R"({"stages": [{"enemyTypes": ["Enemy2"]}], "gridSize": [11, 4]})"),
       {"resources/Levels/Level 2.json: components[0].fields.gridSize: expected [x, y] with numbers from 1 to 10",
        refused, replaced}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    TempDir dir;
    dir.Write("Levels/Levels.json", R"({"levelCount": 2})");
    dir.Write("Levels/Level 1.json", first);
    dir.Write("Levels/Level 2.json", c.level2);
    LogCapture log;
    EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), 1);
    for (const std::string& e : c.errors) EXPECT_TRUE(log.Contains(e)) << e << "\n" << log.Text(Log::Level::Error);
    const Template* second = ResourceLoader::FindTemplate("Levels/Level 2");
    ASSERT_NE(second, nullptr);
    engine->Instantiate(*second);
    Frames(1);
    ASSERT_TRUE(LevelManager::scr.exists());
    const LevelManager& director = *LevelManager::scr;
    ASSERT_EQ(director.stages.size(), 1u);
    EXPECT_EQ(director.stages[0].enemyTypes, (std::vector<EnemyType>{EnemyType::Enemy1, EnemyType::Enemy1}));
    EXPECT_EQ(director.totalEnemyCount, 2);
    EXPECT_EQ(grid->cells.size(), 6u) << "Level 1's garage";
  }
}

// The smallest grid with room for a car, one column of two cells, is a level
// that plays.
TEST_F(LevelFiles, OneColumnOfTwoCellsIsAGarage) {
  TempDir dir;
  dir.Write("Levels/Levels.json", R"({"levelCount": 1})");
  dir.Write("Levels/Level 1.json", LevelWith(R"({"stages": [{"enemyTypes": ["Enemy1"]}], "gridSize": [1, 2]})"));
  EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), 0);
  engine->Instantiate(*ResourceLoader::FindTemplate("Levels/Level 1"));
  Frames(1);
  EXPECT_EQ(grid->cells.size(), 2u);
  grid->AddObject();
  EXPECT_EQ(grid->objects.size(), 1u);
  EXPECT_FALSE(grid->isFull);
  grid->AddObject();
  EXPECT_TRUE(grid->isFull) << "room for one car";
}

// A level list whose every level is a tutorial leaves nothing for the loops
// after the first pass: the list is named as faulty (the selection then loops
// over every level).
TEST_F(LevelFiles, ALevelListOfTutorialsOnlyIsNamed) {
  TempDir dir;
  dir.Write("Levels/Levels.json", R"({"levelCount": 2, "tutorialLevels": [2, 1]})");
  dir.Write("Levels/Level 1.json", LevelWith(R"({"stages": [{"enemyTypes": ["Enemy1"]}]})"));
  dir.Write("Levels/Level 2.json", LevelWith(R"({"stages": [{"enemyTypes": ["Enemy1"]}]})"));
  LogCapture log;
  EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), 1);
  EXPECT_TRUE(log.Contains("resources/Levels/Levels.json: tutorialLevels: expected at least one of levels 1 to 2 "
                           "that is not a tutorial level; the loops play every level"))
      << log.Text(Log::Level::Error);
  const LevelCatalogue* catalogue = ResourceLoader::FindLevels();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(catalogue->levelCount, 2);
}

// With the first level refused too there is nothing to fight, but the garage
// still opens, and a run is won at once rather than never.
TEST_F(LevelFiles, AFaultyFirstLevelLeavesAGarageAndARunThatCannotStick) {
  TempDir dir;
  dir.Write("Levels/Levels.json", R"({"levelCount": 1})");
  dir.Write("Levels/Level 1.json", LevelWith(R"({"bossType": "Nobody"})"));
  LogCapture log;
  EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), 1);
  EXPECT_TRUE(log.Contains("resources/Levels/Level 1.json: this level is refused"));
  EXPECT_TRUE(log.Contains("resources/Levels/Level 1.json: an empty level is played in its place"));
  SA::SaveData->cars.Add(static_cast<int32_t>(CarTypes::MachineGun2));
  engine->Instantiate(*ResourceLoader::FindTemplate("Levels/Level 1"));
  Frames(1);
  ASSERT_TRUE(LevelManager::scr.exists());
  EXPECT_TRUE(LevelManager::scr->stages.empty());
  EXPECT_EQ(grid->cells.size(), 20u);
  EXPECT_EQ(grid->objects.size(), 1u);
  StartRun(*LevelManager::scr);
  EXPECT_EQ(wins, 1);
}
