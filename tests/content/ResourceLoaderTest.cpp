/*
 * Checks how a resources directory becomes registered assets and what is left when a file in it is
 * faulty. A test starts an Engine, points ResourceLoader::LoadAll at a temporary directory or at
 * the shipped one, and reads the result back through Resources::Load or ResourceLoader::FindScene.
 * LoadAll returns the number of faulty files, while the wording of a fault is looked up in a
 * LogCapture, which has to exist before the load to hear it. The Engine comes first too, so that
 * no asset of an earlier case can be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "framework/SettingsData.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using StandardAssets::SettingsData;

// A missing file is no fault: nothing is registered and the count stays 0. A file with a bad field
// is counted and still registered, while text that is not JSON is counted and registers nothing.
// Pointer and count are therefore checked apart.
TEST(ResourceLoader, SettingsFileGoodMissingOrMalformed) {
  struct Case {
    const char* what;
    const char* json;  // nullptr: no file
    bool registered;
    const char* error;
  };
  // In the text that is not JSON the bare word starts at column 3. Its f and a could still begin
  // the literal false, so the error falls on the d in column 5.
  const Case cases[] = {
      {"missing", nullptr, false, nullptr},
      {"good", R"({"loadSettings": {"loadingType": "async", "loadingColor": [1, 0, 0]}, "otherSettings": {"fadeTime": 0.5}})",
       true, nullptr},
      {"wrong type", R"({"otherSettings": {"fadeTime": "slow"}})", true,
       "resources/SettingsData.json: otherSettings.fadeTime: expected a number"},
      {"unknown enum", R"({"loadSettings": {"loadingStyle": "fancy"}})", true,
       "resources/SettingsData.json: loadSettings.loadingStyle: expected one of \"black\", \"loadingScreen\""},
      {"not json", "{ fadeTime: ", false, "resources/SettingsData.json: line 1, column 5: syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;  // its resources start empty
    TempDir dir;
    if (c.json != nullptr) dir.Write("SettingsData.json", c.json);
    LogCapture log;
    int malformed = ResourceLoader::LoadAll(dir.str());
    SettingsData* s = Resources::Load<SettingsData>("SettingsData");
    EXPECT_EQ(s != nullptr, c.registered);
    EXPECT_EQ(malformed, c.error != nullptr ? 1 : 0);
    if (c.error != nullptr) {
      EXPECT_TRUE(log.Contains(c.error)) << log.Text(Log::Level::Error);
    }
    // A malformed file can register an asset too, so the values are compared only where no error
    // is expected, which leaves the good file.
    if (s != nullptr && c.error == nullptr) {
      EXPECT_EQ(s->loadSettings.loadingType, SettingsData::LoadSettings::LoadingType::async);
      EXPECT_EQ(s->loadSettings.loadingColor, Rgba(1, 0, 0, 1));
      EXPECT_FLOAT_EQ(s->otherSettings.fadeTime, 0.5f);
      EXPECT_TRUE(s->loadSettings.loadSaveData);  // absent fields keep their defaults
    }
  }
}

// A faulty file among the shipped ones fails here through the count. The loading style is pinned
// as well, so changing it in the shipped settings has to be matched here.
TEST(ResourceLoader, ShippedResourcesAreWellFormed) {
  Engine engine;
  EXPECT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  ASSERT_NE(Resources::Load<SettingsData>("SettingsData"), nullptr);
  EXPECT_EQ(Resources::Load<SettingsData>("SettingsData")->loadSettings.loadingStyle,
            SettingsData::LoadSettings::LoadingStyle::loadingScreen);
}

// Faults that used to abort the game, leave it stuck on a black screen or pass
// without a word: each is named. A file that cannot be read as a whole is left
// out (the game runs on a new asset's defaults); a faulty field keeps its
// default and the rest of the file is used.
TEST(ResourceLoader, EveryFaultInTheSettingsIsNamed) {
  // Leading white space is valid JSON, so size is the one thing wrong with this file: 5,242,880
  // spaces and two more bytes against a limit of 4,194,304.
  const std::string huge(5u << 20, ' ');
  const std::string longText(101, 'A');
  struct Case {
    const char* what;
    std::string json;  // empty: SettingsData.json is a directory
    std::vector<std::string> errors;
    bool wholeFile = false;  // the file cannot be used at all
  };
  // A wrong type and a number out of range get the same answer, so the cases for "slow", 0 and
  // 1e39 share this text.
  const std::string fade = "resources/SettingsData.json: otherSettings.fadeTime: expected a number from 0.01 to 10";
  const Case cases[] = {
      {"a directory", "", {"resources/SettingsData.json: cannot be read (it is a directory)"}, true},
      {"too large", huge + "{}", {"resources/SettingsData.json: cannot be read (larger than 4 MiB)"}, true},
      {"infinite as a float", R"({"otherSettings": {"fadeTime": 1e39}})", {fade}},
      {"near the largest double", R"({"otherSettings": {"fadeTime": 1e308}})", {fade}},
      {"beyond every double", R"({"otherSettings": {"fadeTime": 1e400}})",
       {"resources/SettingsData.json: number overflow parsing '1e400'"}, true},
      {"zero time", R"({"otherSettings": {"fadeTime": 0}})", {fade}},
      {"negative time", R"({"otherSettings": {"imageFadeInTime": -0.5}})",
       {"resources/SettingsData.json: otherSettings.imageFadeInTime: expected a number from 0.01 to 10"}},
      {"colour out of range", R"({"loadSettings": {"loadingColor": [1.5, 0, 0]}})",
       {"resources/SettingsData.json: loadSettings.loadingColor: expected [r, g, b] or [r, g, b, a] with channels in 0..1"}},
      {"absurd length", R"({"uiSettings": {"levelText": ")" + longText + R"("}})",
       {"resources/SettingsData.json: uiSettings.levelText: expected a text of at most 100 characters"}},
      {"unknown field", R"({"otherSettings": {"fadeTme": 1}})",
       {"resources/SettingsData.json: otherSettings.fadeTme: unknown field"}},
      {"a record that is not one", R"({"otherSettings": 3})",
       {"resources/SettingsData.json: otherSettings: expected an object"}},
      {"syntax error on a later line", "{\n  \"otherSettings\": {\n    \"fadeTime\": 0.5,,\n  }\n}",
       {"resources/SettingsData.json: line 3, column 21: syntax error while parsing object key"}, true},
      {"not an object", "[1, 2]", {"resources/SettingsData.json: expected a JSON object"}, true},
      {"every fault, not only the first", R"({"otherSettings": {"fadeTime": "slow", "haptics": 3, "timeDistance": 2}})",
       {fade, "resources/SettingsData.json: otherSettings.haptics: expected true or false"}},
      {"unknown multisampling", R"({"displaySettings": {"multisampling": "sometimes"}})",
       {"resources/SettingsData.json: displaySettings.multisampling: expected one of \"automatic\", \"on\", \"off\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;  // its resources start empty
    TempDir dir;
    if (c.json.empty())
      std::filesystem::create_directories(dir.path() / "SettingsData.json");
    else
      dir.Write("SettingsData.json", c.json);
    LogCapture log;
    // A file with two faults still counts once.
    EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), 1);
    for (const std::string& e : c.errors) EXPECT_TRUE(log.Contains(e)) << e << "\n" << log.Text(Log::Level::Error);
    const SettingsData* read = Resources::Load<SettingsData>("SettingsData");
    // A file lost as a whole registers no asset, so the field checks below would have nothing to
    // read.
    if (c.wholeFile) {
      EXPECT_TRUE(log.Contains("resources/SettingsData.json: the settings defaults are used"));
      EXPECT_EQ(read, nullptr);
      continue;
    }
    EXPECT_TRUE(log.Contains("resources/SettingsData.json: the faulty fields keep their defaults, the rest is used"));
    ASSERT_NE(read, nullptr);
    // The expected values come from a new SettingsData, so a changed default needs no change here.
    // All six fields are compared in each case, including those its file does not mention.
    const SettingsData defaults;
    EXPECT_EQ(read->otherSettings.fadeTime, defaults.otherSettings.fadeTime);
    EXPECT_EQ(read->otherSettings.imageFadeInTime, defaults.otherSettings.imageFadeInTime);
    EXPECT_EQ(read->otherSettings.haptics, defaults.otherSettings.haptics);
    EXPECT_EQ(read->loadSettings.loadingColor, defaults.loadSettings.loadingColor);
    EXPECT_EQ(read->uiSettings.levelText, defaults.uiSettings.levelText);
    EXPECT_EQ(read->displaySettings.multisampling, defaults.displaySettings.multisampling);
  }
}

TEST(ResourceLoader, AFaultyFieldKeepsItsDefaultAndTheRestOfTheFileIsUsed) {
  Engine engine;
  TempDir dir;
  // The bad fadeTime has a good neighbour in its own record and another in a different record.
  // Finding both shows that a fault costs its own field only.
  dir.Write("SettingsData.json",
            R"({"releaseSettings": {"buildType": "release"}, "otherSettings": {"fadeTime": 1e39, "timeDistance": 2}})");
  EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), 1);
  const SettingsData* read = Resources::Load<SettingsData>("SettingsData");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->otherSettings.fadeTime, SettingsData().otherSettings.fadeTime);
  EXPECT_EQ(read->otherSettings.timeDistance, 2.0f);
  EXPECT_EQ(read->releaseSettings.buildType, SettingsData::ReleaseSettings::BuildType::release);
}

TEST(ResourceLoader, MultisamplingIsReadAndDefaultsToAutomatic) {
  using M = SettingsData::DisplaySettings::Multisampling;
  const std::pair<const char*, M> cases[] = {
      {R"({"displaySettings": {"multisampling": "off"}})", M::off},
      {R"({"displaySettings": {"multisampling": "on"}})", M::on},
      {R"({"otherSettings": {"fadeTime": 0.5}})", M::automatic},
  };
  for (const auto& [json, expected] : cases) {
    SCOPED_TRACE(json);
    Engine engine;  // its resources start empty
    TempDir dir;
    dir.Write("SettingsData.json", json);
    // A refused value would also leave the default behind, so the count must be 0 before the value
    // compared below proves anything.
    ASSERT_EQ(ResourceLoader::LoadAll(dir.str()), 0);
    ASSERT_NE(Resources::Load<SettingsData>("SettingsData"), nullptr);
    EXPECT_EQ(Resources::Load<SettingsData>("SettingsData")->displaySettings.multisampling, expected);
  }
}

// Each entity of a scene file is a tree of its own: one that would build more
// than a tree may is left out, and the rest of the scene is made.
TEST(ResourceLoader, ASceneEntityBeyondWhatOneTreeMayBuildIsLeftOutAlone) {
  Engine engine;
  TempDir dir;
  dir.Write("templates/Stick.json", R"({"name": "Stick"})");
  // One Line is 1,001 entities, its root and 1,000 sticks. Woods would be 1 + 20 x 1,001 = 20,021,
  // over the limit of 20,000, while Hedge is 1 + 19 x 1,001 = 19,020 and stays under it.
  dir.Write("templates/Line.json",
            R"({"name": "Line", "recipes": [{"type": "Row", "fields": {"template": "Stick", "count": 1000}}]})");
  dir.Write("scenes/Game.json", R"({"entities": [
    {"name": "Eye", "components": [{"type": "Camera"}]},
    {"name": "Woods", "recipes": [{"type": "Row", "fields": {"template": "Line", "count": 20}}]},
    {"name": "Hedge", "recipes": [{"type": "Row", "fields": {"template": "Line", "count": 19}}]}]})");
  LogCapture log;
  EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), 1);
  EXPECT_TRUE(log.Contains("resources/scenes/Game.json: entities[1]: entity \"Woods\" builds more than 20000 entities "
                           "with the templates it names; it is left out of the scene"))
      << log.Text(Log::Level::Error);
  const SceneData* scene = ResourceLoader::FindScene("Game");
  ASSERT_NE(scene, nullptr);
  // Comparing the whole list checks that Woods is gone and also that the others keep their order
  // in the file.
  std::vector<std::string> made;
  for (const Template& t : scene->entities) made.push_back(t.name);
  EXPECT_EQ(made, (std::vector<std::string>{"Eye", "Hedge"}));
}
