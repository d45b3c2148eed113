#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <algorithm>

#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "convoy/RoadManager.h"
#include "gameflow/EnvironmentManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "gameflow/SceneryLook.h"
#include "platform/camera/Camera.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using StandardAssets::SA;
using Type = EnvironmentManager::EnvironmentType;

struct ThemeCase {
  int level;
  int interval;
  int count;
  int64_t theme;
};

TEST(EnvironmentTheme, LevelIndexGivesTheThemeOfItsBlockInTheCycle) {
  const ThemeCase cases[] = {
      // Five levels a theme, three themes: 0-4, 5-9, 10-14, then round again.
      {0, 5, 3, 0}, {4, 5, 3, 0}, {5, 5, 3, 1}, {9, 5, 3, 1}, {10, 5, 3, 2}, {14, 5, 3, 2}, {15, 5, 3, 0},
      {19, 5, 3, 0}, {20, 5, 3, 1},
      // An interval of 0: every level is the first theme, whatever the count.
      {0, 0, 3, 0}, {7, 0, 3, 0}, {1000, 0, 3, 0}, {12, 0, 0, 0},
      // One level a theme over two themes alternates from level 0.
      {0, 1, 2, 0}, {1, 1, 2, 1}, {2, 1, 2, 0}, {3, 1, 2, 1},
      // One theme in the cycle.
      {9, 1, 1, 0}, {9, 4, 1, 0},
      // A count of 0 does not cycle: the index runs on past the last theme.
      {4, 5, 0, 0}, {12, 5, 0, 2}, {17, 5, 0, 3},
      // The largest index with the largest interval the data allows.
      {INT_MAX, 1000000, 3, 2},
      // Negative indices (typed into the developer panel) keep the remainder's sign.
      {-1, 5, 3, 0}, {-6, 5, 3, -1},
  };
  for (const ThemeCase& c : cases)
    EXPECT_EQ(EnvironmentManager::ThemeIndex(c.level, c.interval, c.count), c.theme)
        << "level " << c.level << ", interval " << c.interval << ", count " << c.count;
}

TEST(EnvironmentTheme, TheValueNamesAreTheThemeEntityNames) {
  EXPECT_EQ(EnvironmentManager::TypeName(Type::Spring), "Spring");
  EXPECT_EQ(EnvironmentManager::TypeName(Type::Winter), "Winter");
  EXPECT_EQ(EnvironmentManager::TypeName(Type::Beach), "Beach");
}

// The names of the shown children of a group, in order.
std::vector<std::string> ShownChildren(const Entity& group) {
  std::vector<std::string> names;
  for (Node* child : group.node().children())
    if (child->entity().activeSelf()) names.push_back(child->entity().name());
  return names;
}

// The environment with two theme groups, every child shown at first: a road
// side with the three themes and a lamp that belongs to none, and a sky with
// the three themes.
class Environment : public FrameworkFixture {
 protected:
  EnvironmentManager* environment = nullptr;
  std::vector<Entity*> groups;

  void SetUp() override {
    FrameworkFixture::SetUp();
    groups.clear();
    SA::Hide::Load();
    Entity& root = engine->CreateEntity("Environment");
    environment = &root.Add<EnvironmentManager>();
    environment->environmentChangeInterval = 5;
    environment->environmentCount = 3;
    groups.push_back(&AddGroup(root, "Road Side", {"Spring", "Lamp", "Winter", "Beach"}));
    groups.push_back(&AddGroup(root, "Sky", {"Beach", "Winter", "Spring"}));
  }
  Entity& AddGroup(Entity& root, const std::string& name, const std::vector<std::string>& children) {
    Entity& group = engine->CreateEntity(name, &root.node());
    for (const std::string& child : children) engine->CreateEntity(child, &group.node());
    return group;
  }
  // A new app and environment, for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }
  void StartOnLevel(int level) {
    SA::SaveData->level = level;
    Frames(1);
  }
};

TEST_F(Environment, EachGroupShowsOnlyTheChosenThemesChild) {
  const struct {
    int level;
    std::string theme;
  } cases[] = {{0, "Spring"}, {7, "Winter"}, {14, "Beach"}, {15, "Spring"}};
  for (const auto& c : cases) {
    Fresh();
    StartOnLevel(c.level);
    for (Entity* group : groups)
      EXPECT_EQ(ShownChildren(*group), std::vector<std::string>{c.theme}) << group->name() << " on level index " << c.level;
    EXPECT_TRUE(groups[0]->activeSelf()) << "the groups themselves stay as they are";
  }
}

TEST_F(Environment, ChangingThemeHidesThePreviousOne) {
  StartOnLevel(0);
  environment->ChangeEnvironment(Type::Beach);
  for (Entity* group : groups) EXPECT_EQ(ShownChildren(*group), std::vector<std::string>{"Beach"}) << group->name();
  environment->ChangeEnvironment(Type::Winter);
  for (Entity* group : groups) EXPECT_EQ(ShownChildren(*group), std::vector<std::string>{"Winter"}) << group->name();
}

TEST_F(Environment, AGroupWithoutTheThemeShowsSpringOrNothingAndSaysSo) {
  Entity& props = AddGroup(environment->entity(), "Props", {"Spring", "Beach"});
  Entity& clouds = AddGroup(environment->entity(), "Clouds", {"Beach"});
  LogCapture log;
  StartOnLevel(5);
  EXPECT_EQ(ShownChildren(*groups[0]), std::vector<std::string>{"Winter"});
  EXPECT_EQ(ShownChildren(props), std::vector<std::string>{"Spring"});
  EXPECT_EQ(ShownChildren(clouds), std::vector<std::string>{});
  EXPECT_EQ(log.Text(Log::Level::Warning),
            "EnvironmentManager: theme group \"Props\" has no child named \"Winter\"; showing Spring\n"
            "EnvironmentManager: theme group \"Clouds\" has no child named \"Winter\"; showing none");
}

TEST_F(Environment, AThemePastTheLastOrBeforeTheFirstShowsTheNearestOne) {
  const struct {
    int level;
    int count;
    std::string theme;
    std::string warning;
  } cases[] = {
      {17, 0, "Beach", "EnvironmentManager: level index 17 gives theme 3, which does not exist; showing Beach"},
      {-6, 3, "Spring", "EnvironmentManager: level index -6 gives theme -1, which does not exist; showing Spring"},
      {12, 0, "Beach", ""},
  };
  for (const auto& c : cases) {
    Fresh();
    environment->environmentCount = c.count;
    LogCapture log;
    StartOnLevel(c.level);
    for (Entity* group : groups) EXPECT_EQ(ShownChildren(*group), std::vector<std::string>{c.theme}) << "level " << c.level;
    EXPECT_EQ(log.Text(Log::Level::Warning), c.warning);
  }
}

// The interval and the count come from the template data; a count past the
// themes there are is named as faulty and the field keeps its default.
TEST_F(Environment, TheTemplateDataSetsTheCycle) {
  const struct {
    std::string fields;
    int interval;
    int count;
    std::string error;
  } cases[] = {
      {R"({"environmentChangeInterval": 2, "environmentCount": 2})", 2, 2, ""},
      {R"({"environmentChangeInterval": 0, "environmentCount": 0})", 0, 0, ""},
      {R"({"environmentChangeInterval": 2, "environmentCount": 4})", 2, 3,
       "resources/templates/Scenery.json: components[0].fields.environmentCount: expected a whole number from 0 to 3"},
      {R"({"environmentChangeInterval": -1})", 5, 3,
       "resources/templates/Scenery.json: components[0].fields.environmentChangeInterval: expected a whole number from 0 to "
       "1000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    Fresh();
    engine->DestroyImmediate(environment->entity());  // the template brings its own
    TempDir dir;
    dir.Write("templates/Scenery.json", R"({"name": "Scenery", "components": [{"type": "EnvironmentManager", "fields": )" +
                                            c.fields + R"(}], "children": [{"name": "Sky", "children": [)"
                                            R"({"name": "Spring"}, {"name": "Winter"}, {"name": "Beach"}]}]})");
    LogCapture log;
    ResourceLoader::LoadAll(dir.str());
    const Template* scenery = ResourceLoader::FindTemplate("Scenery");
    ASSERT_NE(scenery, nullptr);
    SA::SaveData->level = 3;
    Entity& root = engine->Instantiate(*scenery);
    Frames(1);
    const EnvironmentManager* loaded = root.Get<EnvironmentManager>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->environmentChangeInterval, c.interval);
    EXPECT_EQ(loaded->environmentCount, c.count);
    if (c.error.empty()) {
      EXPECT_EQ(log.Text(Log::Level::Error), "");
    } else {
      EXPECT_EQ(log.Text(Log::Level::Error), c.error);
    }
    const std::string theme(EnvironmentManager::TypeName(static_cast<Type>(
        EnvironmentManager::ThemeIndex(3, c.interval, c.count))));
    EXPECT_EQ(ShownChildren(*root.FindChild("Sky")), std::vector<std::string>{theme});
  }
}

// The shipped road, placed by every level: its theme changes every two levels
// and cycles through the three; the level's theme shows its own strip of
// ground and props and its own sky and fog, the other strips are not drawn,
// and the strip shown keeps up with the convoy.
class ShippedScenery : public FrameworkFixture {
 protected:
  Entity* convoy = nullptr;
  Entity* PlayLevel(int levelIndex) {
    SA::Hide::Load();
    SA::SaveData->level = levelIndex;
    convoy = &engine->CreateEntity("Convoy");
    auto& levels = engine->CreateEntity("GameManager").Add<LevelSpawnManager>();
    levels.levelCount = ResourceLoader::FindLevels()->levelCount;
    Frames(1);
    return LevelSpawnManager::currentLevel;
  }
};

TEST_F(ShippedScenery, EveryTwoLevelsTheNextThemesGroundAndSkyShow) {
  const struct {
    int level;
    std::string theme;
  } cases[] = {{0, "Spring"}, {1, "Spring"}, {2, "Winter"}, {3, "Winter"}, {4, "Beach"},
               {5, "Beach"},  {6, "Spring"}, {9, "Winter"}, {16, "Beach"}};
  const std::string themes[] = {"Spring", "Winter", "Beach"};
  for (const auto& c : cases) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    TearDown();
    SetUp();
    LogCapture log;
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0) << log.Text(Log::Level::Error);
    Entity* level = PlayLevel(c.level);
    ASSERT_NE(level, nullptr);
    Entity* road = level->FindChild("Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(ShownChildren(*road->FindChild("Road Side")), std::vector<std::string>{c.theme});
    EXPECT_EQ(ShownChildren(*road->FindChild("Sky")), std::vector<std::string>{c.theme});

    // Each strip's ground is the first mesh of its pieces; only the chosen one is drawn.
    const std::vector<MeshRenderer*>& drawn = MeshRenderer::all();
    for (const std::string& theme : themes) {
      Entity* piece = road->FindChild("Road Side/" + theme + "/Piece 0");
      ASSERT_NE(piece, nullptr) << theme;
      const MeshRenderer* ground = piece->Get<MeshRenderer>();
      ASSERT_NE(ground, nullptr) << theme;
      EXPECT_EQ(std::find(drawn.begin(), drawn.end(), ground) != drawn.end(), theme == c.theme) << theme;
    }
    const SceneryLook* sky = road->FindChild("Sky/" + c.theme)->Get<SceneryLook>();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(RenderSettings::current().fogColor, sky->fogColor);
    EXPECT_EQ(RenderSettings::current().skyZenith, sky->skyZenith);

    // A piece length and a bit ahead, the shown strip's first piece goes in front of the chain.
    const RoadManager* strip = road->FindChild("Road Side/" + c.theme)->Get<RoadManager>();
    ASSERT_NE(strip, nullptr);
    convoy->node().SetPosition({0, 0, strip->roadLength + 1});
    Frames(1);
    EXPECT_FLOAT_EQ(road->FindChild("Road Side/" + c.theme + "/Piece 0")->node().localPosition().z,
                    strip->roadLength * static_cast<float>(strip->roads.size()));
  }
}

// A theme's look is what was last shown: it reaches the sky, the fog and the
// main camera's clear colour each time its entity is shown, and hiding it
// leaves the look as it is.
TEST(SceneryLooks, TheLookShownLastIsTheLookSeen) {
  Engine engine;
  Camera& camera = engine.CreateEntity("Main Camera").Add<Camera>();
  camera.isMain = true;
  auto look = [&](const char* name, Rgba colour) -> Entity& {
    Entity& e = engine.CreateEntity(name);
    e.SetActive(false);
    SceneryLook& l = e.Add<SceneryLook>();
    l.skyZenith = colour;
    l.skyHorizon = colour * 0.9f;
    l.skyGround = colour * 0.8f;
    l.fogColor = colour * 0.7f;
    l.backgroundColor = colour * 0.6f;
    return e;
  };
  Entity& snow = look("Winter", Rgba(0.8f, 0.9f, 1.0f));
  Entity& sand = look("Beach", Rgba(1.0f, 0.8f, 0.5f));
  auto expectLook = [&](Rgba colour) {
    const RenderSettings& r = RenderSettings::current();
    EXPECT_EQ(r.skyZenith, colour);
    EXPECT_EQ(r.skyHorizon, colour * 0.9f);
    EXPECT_EQ(r.skyGround, colour * 0.8f);
    EXPECT_EQ(r.fogColor, colour * 0.7f);
    EXPECT_EQ(camera.backgroundColor, colour * 0.6f);
  };
  snow.SetActive(true);
  expectLook(Rgba(0.8f, 0.9f, 1.0f));
  sand.SetActive(true);
  snow.SetActive(false);
  expectLook(Rgba(1.0f, 0.8f, 0.5f));
  sand.SetActive(false);
  snow.SetActive(true);
  expectLook(Rgba(0.8f, 0.9f, 1.0f));
}

}  // namespace
