/*
 * Boots the framework from registered scenes and checks how it reaches the game: what the boot
 * entity carries, what holds the load back, and what becomes of the save file. A test prepares
 * first, with settings, a loading bar or a file on the disk, then loads a scene and steps frames,
 * because the boot picks these up on its way. The outcome is read from the static state of SA and
 * LoadScript, the active scene, the captured log and the files left in the data directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <typeinfo>

#include "framework/AdScript.h"
#include "framework/EventScript.h"
#include "framework/Initialize.h"
#include "framework/LoadFillBar.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/core/Log.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"

using namespace StandardAssets;

namespace {

// Registers two small scenes, boot at index 0 and game at index 1, whose builders run when the
// scene is loaded and write back into the fixture. Tests therefore set withBar and the settings
// before LoadScene, not after.
class Boot : public FrameworkFixture {
 protected:
  int gameLoads = 0;
  // Owned by the boot scene, so it must not be read once the game scene has taken over; it stays
  // null until a boot scene with a bar is built.
  UiImage* bar = nullptr;
  bool withBar = false;

  void SetUp() override {
    FrameworkFixture::SetUp();
    engine->scenes().Register(0, "Boot", [this](Scene& s) {
      s.CreateEntity("Initialize").Add<Initialize>();
      AddFade(s);
      if (withBar) {
        Entity& e = s.CreateEntity("Bar");
        bar = &e.Add<UiImage>();
        e.Add<LoadFillBar>().fillImage = bar;
      }
    });
    // The game scene brings an Initialize of its own, so it can be loaded first, without a boot,
    // and also after one, when that copy has to give way to the boot entity.
    engine->scenes().Register(1, "Game", [this](Scene& s) {
      ++gameLoads;
      AddFade(s);
      s.CreateEntity("Initialize copy").Add<Initialize>();
    });
  }
  void UseSettings(SettingsData::LoadSettings::LoadingType type, SettingsData::LoadSettings::LoadingStyle style) {
    SettingsData s;
    s.loadSettings.loadingType = type;
    s.loadSettings.loadingStyle = style;
    Resources::Add<SettingsData>("SettingsData", s);
  }
  // A new app start on an empty data directory, for the next case of a table.
  void FreshStart() {
    // The order matters: the old run ends first, so anything it writes while closing is wiped too,
    // and SetUp then starts on an empty directory. remove_all also takes full directories, and
    // removes a symbolic link itself, not its target. gameLoads, bar and withBar keep their
    // values.
    TearDown();
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
    SetUp();
  }
  // Steps until the game scene is active; eachFrame runs before every step, while
  // the boot scene and everything in it are still there.
  float SecondsUntilGame(const std::function<void()>& eachFrame = nullptr) {
    float t = 0;
    // Gives up after 10 simulated seconds, so a boot that hangs returns about 10 and fails the
    // caller's upper limit instead of looping for ever.
    while (engine->scenes().activeScene().buildIndex() != 1 && t < 10.0f) {
      if (eachFrame) eachFrame();
      engine->Step(1.0f / 60.0f);
      t += 1.0f / 60.0f;
    }
    return t;
  }
};

}  // namespace

// The boot entity has to live in the persistent scene, as it must outlast the change from scene 0
// to scene 1; the address taken here is compared again after the switch.
TEST_F(Boot, OnePersistentBootEntityCarriesTheEightBehavioursInOrder) {
  engine->scenes().LoadScene(0);
  Frames(1);
  ASSERT_TRUE(SA::Init.exists());
  Entity& boot = SA::Init->entity();
  EXPECT_EQ(boot.scene(), &engine->scenes().persistentScene());
  std::vector<const std::type_info*> kinds;
  // typeid of the dereferenced pointer gives the behaviour's real class, not its base, so the list
  // records both the kinds and their order on the entity.
  for (auto& b : boot.behaviours()) kinds.push_back(&typeid(*b));
  const std::vector<const std::type_info*> expected = {&typeid(Initialize), &typeid(LoadScript), &typeid(EventScript),
                                                       &typeid(AdScript),   &typeid(Development), &typeid(OtherSettings),
                                                       &typeid(SDKScript),  &typeid(SA)};
  EXPECT_EQ(kinds, expected);
  // No settings asset: the defaults, and no file was needed.
  EXPECT_TRUE(SA::Settings->loadSettings.loadSaveData);
  EXPECT_FLOAT_EQ(SA::Settings->otherSettings.fadeTime, 0.375f);
  EXPECT_EQ(SA::SaveData->coins, 50);
  EXPECT_TRUE(social->initialised());
  EXPECT_TRUE(analytics->initialised());
  EXPECT_EQ(engine->targetFrameRate, 60);
  EXPECT_EQ(engine->vSyncCount, 0);

  // The direct loader: 0.25 s hold, then the 0.375 s fade to black, then the game.
  float t = SecondsUntilGame();
  // Hold and fade run one after the other, which makes 0.625 s the least; the upper limit leaves
  // 0.1 s, six frames, for the hand-over between the steps.
  EXPECT_GE(t, 0.25f + 0.375f);
  EXPECT_LT(t, 0.25f + 0.375f + 0.1f);
  EXPECT_EQ(gameLoads, 1);
  // The game scene's own Initialize removes itself; the boot entity stays.
  Frames(2);
  EXPECT_EQ(engine->Find("Initialize copy", true), nullptr);
  EXPECT_EQ(&SA::Init->entity(), &boot);
  EXPECT_FLOAT_EQ(LoadScript::GetLoadProgress(), 1.0f);
}

// Scene 1 holds just a fade and an Initialize, so it is that Initialize, finding no boot entity,
// that sends the engine back to scene 0.
TEST_F(Boot, ColdStartInAnotherSceneGoesToTheBootSceneFirst) {
  engine->scenes().LoadScene(1);
  Frames(2);
  EXPECT_EQ(engine->scenes().activeScene().buildIndex(), 0);
  EXPECT_TRUE(SA::Init.exists());
}

TEST_F(Boot, AsyncLoaderSwitchesOnlyAfterEverythingIsReleasedAndTheScreenIsBlack) {
  UseSettings(SettingsData::LoadSettings::LoadingType::async, SettingsData::LoadSettings::LoadingStyle::loadingScreen);
  withBar = true;
  engine->scenes().LoadScene(0);
  Frames(1);
  EXPECT_FLOAT_EQ(LoadScript::GetLoadProgress(), 0.0f);  // nothing loads during the fade-in
  Frames(25);                                             // fade-in over: the load starts, held
  Frames(2);
  // Full progress with scene 0 still active shows that loading and switching are separate steps:
  // the loaded scene waits for the bar and the fade.
  EXPECT_FLOAT_EQ(LoadScript::GetLoadProgress(), 1.0f);
  EXPECT_EQ(engine->scenes().activeScene().buildIndex(), 0);
  // Then the bar fills in about 1.26 s, releases, and the fade to black runs.
  EXPECT_TRUE(StepUntil([&] { return bar->fillAmount() == 1.0f; }, 2.0f));
  // A full bar alone does not switch scenes; the fade to black still has to run, and the next line
  // allows it 1 s.
  EXPECT_EQ(engine->scenes().activeScene().buildIndex(), 0);
  EXPECT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 1.0f));
  EXPECT_EQ(gameLoads, 1);
}

// The releases come before there is a load to release, so they have to be remembered until it
// starts. A loader that waited for a further release would never switch, and the time would come
// out near 10 s instead of under 1 s.
TEST_F(Boot, AsyncLoaderStillReachesTheGameWhenEverythingIsReleasedDuringTheFadeIn) {
  // Black style: the bar releases at once, the boot hold after 0.25 s, both
  // before the 0.375 s fade-in has ended and the load would have started.
  UseSettings(SettingsData::LoadSettings::LoadingType::async, SettingsData::LoadSettings::LoadingStyle::black);
  withBar = true;
  engine->scenes().LoadScene(0);
  // The bar goes with the boot scene, so it is watched on every frame before the switch.
  float mostFill = 0.0f;
  EXPECT_LT(SecondsUntilGame([&] {
              // No frame has been stepped before the first call, so the bar may not have been
              // built yet.
              if (bar != nullptr) mostFill = std::max(mostFill, bar->fillAmount());
            }),
            1.0f);
  EXPECT_EQ(gameLoads, 1);
  // Without this check a bar that was never built would pass the next line too, since mostFill
  // starts at 0.
  EXPECT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(mostFill, 0.0f);  // the black style never moves the bar
}

TEST_F(Boot, LoadingBarCases) {
  // Direct loading with the loading screen: the bar fills in about 1.26 s and
  // holds the scene until then.
  UseSettings(SettingsData::LoadSettings::LoadingType::directly, SettingsData::LoadSettings::LoadingStyle::loadingScreen);
  withBar = true;
  engine->scenes().LoadScene(0);
  Frames(1);
  EXPECT_EQ(LoadScript::loadOperations(), 2);  // Init and Fill Bar
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
  Frames(60);
  EXPECT_GT(bar->fillAmount(), 0.0f);
  EXPECT_LT(bar->fillAmount(), 1.0f);
  // Stops on the first frame without holds. The bar can still be read then, because the fade comes
  // before the scene switch.
  EXPECT_TRUE(StepUntil([&] { return LoadScript::loadOperations() == 0; }, 1.0f));
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(Boot, LoadingBarWithoutImageLogsAndNeverHoldsLoading) {
  // Takes the place of the boot scene that SetUp registered under index 0; the bar's fillImage is
  // left unset on purpose.
  engine->scenes().Register(0, "Boot", [](Scene& s) {
    s.CreateEntity("Initialize").Add<Initialize>();
    AddFade(s);
    s.CreateEntity("Bar").Add<LoadFillBar>();
  });
  LogCapture log;
  engine->scenes().LoadScene(0);
  Frames(2);
  EXPECT_TRUE(log.Contains("SA: Set fillImage in Load Scene."));
  // Had the bar taken a hold before noticing the missing image, the count would be 2 and nothing
  // would ever fill the bar to release it.
  EXPECT_EQ(LoadScript::loadOperations(), 1);  // only the boot hold
}

// The damaged bytes are moved, not deleted: the save's own name is free again, and the file beside
// it must hold exactly what was written here.
TEST_F(Boot, UnreadableSaveIsSetAsideAndBootGoesOnWithTheDefaults) {
  std::string path = data.str() + "/save.data";
  ASSERT_TRUE(AtomicFile::Replace(path, std::string_view("not a save file at all")));
  LogCapture log;
  engine->scenes().LoadScene(0);
  Frames(1);
  EXPECT_EQ(SA::SaveData->coins, 50);
  EXPECT_TRUE(log.Contains("at byte 0"));
  EXPECT_FALSE(AtomicFile::Exists(path));
  auto aside = AtomicFile::Read(path + ".unreadable");
  ASSERT_TRUE(aside);
  EXPECT_EQ(std::string(aside->begin(), aside->end()), "not a save file at all");
}

TEST_F(Boot, ASavedRecordIsReadBack) {
  // Values unlike the defaults, such as 999 coins against 50, so that a boot which ignored the
  // file could not pass.
  SaveData record;
  record.level = 6;
  record.coins = 999;
  record.cars.Add(3);
  ASSERT_TRUE(AtomicFile::Replace(data.str() + "/save.data", SaveFile::Encode(record)));
  engine->scenes().LoadScene(0);
  Frames(1);
  EXPECT_EQ(SA::SaveData->level, 6);
  EXPECT_EQ(SA::SaveData->coins, 999);
  EXPECT_EQ(SA::SaveData->cars.ToVector(), (std::vector<int32_t>{3}));
}

// A save changed by hand is played within the bounds the game keeps: each
// count out of them is brought to the nearest bound, with a line naming it.
TEST_F(Boot, ACraftedSaveIsPlayedWithinTheFieldBounds) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop both store and check a different count in each case.
    int32_t SaveData::*field;
    int32_t stored;
    int32_t played;
    const char* says;  // after the save file's path
  };
  const Case cases[] = {
      {"coins", &SaveData::coins, -1000000, 0, ": coins: -1000000 is below 0, using 0"},
      {"level", &SaveData::level, -3, 0, ": level: -3 is below 0, using 0"},
      {"levelStarts", &SaveData::levelStarts, INT32_MIN, 0, ": levelStarts: -2147483648 is below 0, using 0"},
      {"coins in bounds", &SaveData::coins, 2147483647, 2147483647, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    SaveData crafted;
    crafted.*c.field = c.stored;
    const std::string path = data.str() + "/save.data";
    ASSERT_TRUE(AtomicFile::Replace(path, SaveFile::Encode(crafted)));
    LogCapture log;
    engine->scenes().LoadScene(0);
    Frames(1);
    EXPECT_EQ((*SA::SaveData).*c.field, c.played);
    std::vector<std::string> aboutTheSave;
    // Keeps the warnings that begin with the save's path, as rfind from position 0 matches only
    // there. Comparing the whole list then demands exactly one line for a corrected count and none
    // for 2147483647, which is within bounds.
    for (const LogCapture::Line& l : log.lines())
      if (l.level == Log::Level::Warning && l.text.rfind(path, 0) == 0) aboutTheSave.push_back(l.text);
    EXPECT_EQ(aboutTheSave, c.says != nullptr ? std::vector<std::string>{path + c.says} : std::vector<std::string>{});
  }
}

TEST_F(Boot, ASaveThatIsNotARegularFileIsSetAsideLikeADamagedOne) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* says;
  };
  // Reading some of these would never end: opening a FIFO normally waits for a writer, and
  // /dev/zero has no last byte. The kind of file has to be found out before its content is read.
  const Case cases[] = {
      {"a directory", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
       "a directory, not a regular file"},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "a FIFO, not a regular file"},
      {"a link to an endless device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "a symbolic link to a character device"},
      {"a file far too large for a save",
       [](const std::string& p) {
         std::ofstream(p) << "x";
         // The temporary stream above is closed at the end of its statement, so the file can now
         // be stretched to one byte over the limit without writing all of it.
         std::filesystem::resize_file(p, AtomicFile::kReadLimit + 1);
       },
       "more than the"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    const std::string path = data.str() + "/save.data";
    c.make(path);
    LogCapture log;
    engine->scenes().LoadScene(0);
    Frames(1);
    EXPECT_EQ(SA::SaveData->coins, 50);
    const std::string warning = log.Text(Log::Level::Warning);
    EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
    EXPECT_NE(warning.find("moved to " + path + ".unreadable"), std::string::npos) << warning;
    // symlink_status looks at the link itself; a plain exists would follow it to /dev/zero and say
    // nothing about whether the link was moved.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".unreadable")));
  }
}

TEST_F(Boot, TheLogSaysWhereADamagedSaveWent) {
  struct Case {
    const char* name;
    int setAsideBefore;       // save.data.unreadable, .1, ... already there
    bool oldestIsADirectory;  // the last name is taken by a full directory: nothing can move
    // Each @ stands for the path of the save, which is known only once the case runs.
    std::vector<std::string> says;
    bool leftInPlace;
  };
  const Case cases[] = {
      {"the first one", 0, false, {"moved to @.unreadable."}, false},
      {"one kept before", 1, false, {"moved to @.unreadable."}, false},
      {"all names taken", 5, false, {"moved to @.unreadable, replacing the oldest one kept (@.unreadable.4)"}, false},
      {"nowhere to go",
       5,
       true,
       {"could not be moved to @.unreadable (", "it is still @;", "the next save will write over it"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    const std::string path = data.str() + "/save.data";
    ASSERT_TRUE(AtomicFile::Replace(path, std::string_view("damaged")));
    // Fills the names in order: 0 gives .unreadable, 1 gives .unreadable.1, so five files end at
    // .unreadable.4, the oldest. Each file holds its own number.
    for (int n = 0; n < c.setAsideBefore; ++n) {
      const std::string aside = path + ".unreadable" + (n == 0 ? "" : "." + std::to_string(n));
      if (c.oldestIsADirectory && n == c.setAsideBefore - 1)
        std::filesystem::create_directories(aside + "/inside");
      else
        ASSERT_TRUE(AtomicFile::Replace(aside, std::to_string(n)));
    }
    LogCapture log;
    engine->scenes().LoadScene(0);
    Frames(1);
    const std::string warning = log.Text(Log::Level::Warning);
    for (std::string part : c.says) {
      // Replaces one @ at a time until none is left, so the data path must not contain an @
      // itself.
      for (size_t at; (at = part.find('@')) != std::string::npos;) part.replace(at, 1, path);
      EXPECT_NE(warning.find(part), std::string::npos) << part << "\nin: " << warning;
    }
    EXPECT_EQ(AtomicFile::Exists(path), c.leftInPlace) << warning;
    if (c.leftInPlace) {
      // "be " is three characters long, so this holds only if the first "moved to" in the warning
      // is the one inside "could not be moved to".
      EXPECT_EQ(warning.find("moved to"), warning.find("be moved to") + 3) << "it did not move: " << warning;
      // What the line promised: the next save replaces the damaged file.
      SA::Save();
      SaveData written;
      // False means that decoding found no error, so the damaged bytes have been replaced by a
      // real record.
      ASSERT_FALSE(SaveFile::Decode(*AtomicFile::Read(path), written));
    } else {
      auto aside = AtomicFile::Read(path + ".unreadable");
      ASSERT_TRUE(aside);
      EXPECT_EQ(std::string(aside->begin(), aside->end()), "damaged");
      // The newest damaged save gets the plain name and earlier ones move up by one number, so
      // .unreadable.1 exists only if something was set aside before.
      EXPECT_EQ(AtomicFile::Exists(path + ".unreadable.1"), c.setAsideBefore > 0);
    }
  }
}

TEST_F(Boot, TemporaryFilesLeftByAnInterruptedSaveAreRemovedAtStartUp) {
  // Both names end in six letters or digits after "tmp-". The file kept below shares the prefix
  // but not that ending, so the prefix alone must not be enough to delete a file.
  const std::vector<std::string> leftovers = {".save.data.tmp-Ab12Cd", ".save.data.tmp-999999"};
  for (const auto& name : leftovers) data.Write(name, "half a save");
  data.Write(".save.data.tmp-notes.txt", "the player's own");
  data.Write("notes.txt", "the player's own");
  LogCapture log;
  engine->scenes().LoadScene(0);
  Frames(1);
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(data.path() / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(data.path() / ".save.data.tmp-notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "notes.txt"));
  EXPECT_TRUE(log.Contains("2 temporary files")) << log.Text(Log::Level::Info);
}
