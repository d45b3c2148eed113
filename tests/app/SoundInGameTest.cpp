// The game's sounds come from the places where things happen: a level played
// by the autopilot with a mixer open on a device that plays into nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "content/ResourceLoader.h"
#include "framework/SaveFile.h"
#include "platform/audio/Mixer.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/storage/AtomicFile.h"
#include "support/AudioDriver.h"
#include "support/TempDir.h"

namespace {

using Effect = Sound::Effect;

struct Played {
  uint64_t digest = 0;
  bool won = false;
  std::array<int, Sound::kEffectCount> starts{};
};

// One level from a player with coins and a machine gun car, with or without
// an open mixer (on SDL's dummy driver).
Played PlayOneLevel(bool withSound) {
  TempDir data;
  Engine engine;
  Screen::SetSize(450, 800);
  Screen::SetDpi(96.0f);
  Random::Seed(29);
  EXPECT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  StandardAssets::SaveData record;
  record.coins = 60;
  record.cars.Add(0);
  AtomicFile::Replace(data.str() + "/save.data", StandardAssets::SaveFile::Encode(record));
  EngineSetup::Install(engine, data.str());
  Mixer* mixer = nullptr;
  if (withSound) {
    const AudioDriver driver("dummy");
    mixer = &engine.AddSubsystem(std::make_unique<Mixer>());
    EXPECT_TRUE(mixer->Open());
  }
  Autopilot pilot(1);
  Played out;
  out.digest = HeadlessLoop::Run(engine, 36000, nullptr, nullptr, &pilot).state.digest;
  out.won = pilot.results().size() == 1 && pilot.results()[0].won;
  if (mixer != nullptr)
    for (int i = 0; i < Sound::kEffectCount; ++i) out.starts[static_cast<size_t>(i)] = mixer->starts(static_cast<Effect>(i));
  return out;
}

}  // namespace

TEST(SoundInGame, ALevelSoundsItsShotsDeathsPurchasesAndWinWithoutChangingTheRun) {
  const Played silent = PlayOneLevel(false);
  const Played sounding = PlayOneLevel(true);
  ASSERT_TRUE(sounding.won);
  EXPECT_EQ(sounding.digest, silent.digest);
  // How often each effect starts in that level (the machine gun
  // car shoots, enemies die and pay, the autopilot buys two cars and merges them).
  struct Case {
    Effect effect;
    int atLeast;
    int atMost;
  };
  const Case cases[] = {
      {Effect::machineGunShot, 5, 100000}, {Effect::explosion, 1, 100000}, {Effect::purchase, 1, 100000},
      {Effect::merge, 1, 100000},          {Effect::coin, 1, 100000},      {Effect::winJingle, 1, 1},
      {Effect::loseJingle, 0, 0},
  };
  for (const Case& c : cases) {
    const int starts = sounding.starts[static_cast<size_t>(c.effect)];
    EXPECT_GE(starts, c.atLeast) << "effect " << static_cast<int>(c.effect);
    EXPECT_LE(starts, c.atMost) << "effect " << static_cast<int>(c.effect);
  }
}
