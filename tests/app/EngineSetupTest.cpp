// What an app start puts in place from the data directory: the player's
// switches, for the services installed then and for the mixer the window adds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/EngineSetup.h"
#include "content/ResourceLoader.h"
#include "framework/Preferences.h"
#include "framework/PreferencesFile.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/services/Haptics.h"
#include "support/AudioDriver.h"
#include "support/TempDir.h"

using StandardAssets::Preferences;
using StandardAssets::PreferencesFile;

TEST(EngineSetup, TheStoredSwitchesHoldFromTheStart) {
  using S = Preferences::Switch;
  const auto on = [](const Preferences::Values& v, S s) { return v[static_cast<size_t>(s)]; };
  const Preferences::Values stored[] = {{false, false, false}, {true, true, true}, {true, false, true}};
  for (const Preferences::Values& values : stored) {
    TempDir data;
    ASSERT_TRUE(PreferencesFile::Write(data.str() + "/" + PreferencesFile::kFileName, values));
    Engine engine;
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    EngineSetup::Install(engine, data.str());
    EXPECT_EQ(Preferences::Of(engine).values(), values);
    EXPECT_EQ(engine.FindSubsystem<Haptics>()->on(), on(values, S::haptics));
    // The window's order: the mixer, the switches, then the device.
    const AudioDriver driver("dummy");
    Mixer& mixer = engine.AddSubsystem(std::make_unique<Mixer>());
    Preferences::Of(engine).Apply();
    ASSERT_TRUE(mixer.Open());
    EXPECT_EQ(mixer.soundOn(), on(values, S::sound));
    EXPECT_EQ(mixer.musicPlaying(), on(values, S::music));
  }
}
