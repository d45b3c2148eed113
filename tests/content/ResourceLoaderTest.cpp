#include <gtest/gtest.h>

#include "content/ResourceLoader.h"
#include "framework/SettingsData.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "support/TempDir.h"

using StandardAssets::SettingsData;

TEST(ResourceLoader, SettingsFileGoodMissingOrMalformed) {
  struct Case {
    const char* what;
    const char* json;  // nullptr: no file
    bool registered;
    const char* error;
  };
  const Case cases[] = {
      {"missing", nullptr, false, nullptr},
      {"good", R"({"loadSettings": {"loadingType": "async", "loadingColor": [1, 0, 0]}, "otherSettings": {"fadeTime": 0.5}})",
       true, nullptr},
      {"wrong type", R"({"otherSettings": {"fadeTime": "slow"}})", false,
       "resources/SettingsData.json: otherSettings.fadeTime: expected a number"},
      {"unknown enum", R"({"loadSettings": {"loadingStyle": "fancy"}})", false,
       "resources/SettingsData.json: loadSettings.loadingStyle: expected one of \"black\", \"loadingScreen\""},
      {"not json", "{ fadeTime: ", false, "resources/SettingsData.json: expected a JSON object"},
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
    if (s != nullptr) {
      EXPECT_EQ(s->loadSettings.loadingType, SettingsData::LoadSettings::LoadingType::async);
      EXPECT_EQ(s->loadSettings.loadingColor, Rgba(1, 0, 0, 1));
      EXPECT_FLOAT_EQ(s->otherSettings.fadeTime, 0.5f);
      EXPECT_TRUE(s->loadSettings.loadSaveData);  // absent fields keep their defaults
    }
  }
}

TEST(ResourceLoader, ShippedResourcesAreWellFormed) {
  Engine engine;
  EXPECT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  ASSERT_NE(Resources::Load<SettingsData>("SettingsData"), nullptr);
  EXPECT_EQ(Resources::Load<SettingsData>("SettingsData")->loadSettings.loadingStyle,
            SettingsData::LoadSettings::LoadingStyle::loadingScreen);
}
