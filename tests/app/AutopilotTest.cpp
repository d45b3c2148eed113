// The autopilot plays through the pointer only, as a finger would: the game
// binary runs headless from a save, and the summary line tells what it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "content/ResourceLoader.h"
#include "convoy/CarManager.h"
#include "convoy/CarTypeNames.h"
#include "convoy/MovementController.h"
#include "framework/SA.h"
#include "framework/SaveFile.h"
#include "platform/camera/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/AtomicFile.h"
#include "support/FrameworkFixture.h"
#include "support/Programs.h"
#include "support/TempDir.h"

namespace {

test::ProgramRun RunGame(const std::string& arguments) {
  return test::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(IRONROAD_BINARY) + " " + arguments);
}

// The number after a word of the summary line ("coins 20", "driven 143.0 m").
float Number(const std::string& output, const std::string& word) {
  const size_t at = output.find(word);
  return at == std::string::npos ? -1.0f : std::stof(output.substr(at + word.size()));
}
float Driven(const std::string& output) { return Number(output, "driven "); }

}  // namespace

// From a save, the game binary played headless by the autopilot: it buys while
// the + button says it can pay, merges equal cars by dragging, starts, drives
// and plays the level to its end; the level's line names the convoy that is left.
TEST(Autopilot, PlaysTheGarageAndTheDriveFromASave) {
  struct Case {
    const char* what;
    const char* save;  // the save tool's key=value words
    std::vector<std::string> cars;  // the convoy's cars, in any order
  };
  const Case cases[] = {
      {"saved cars, no coins", "coins=0 cars=MachineGun,MachineGun,Rocket", {"MachineGun2", "Rocket"}},
      {"coins for three cars", "coins=170", {"MachineGun", "MachineGun2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string data = " --data-dir " + dir.str();
    ASSERT_EQ(RunGame(std::string("save set ") + c.save + data).code, 0);
    const test::ProgramRun r = RunGame("--headless --autoplay 1" + data);
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t at = r.output.find("ironroad: level 1 (Level 1): won");
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    std::vector<std::string> cars;
    for (size_t from = line.find("cars ") + 5; from < line.size();) {
      const size_t end = std::min(line.find(' ', from), line.size());
      cars.push_back(line.substr(from, end - from));
      from = end + 1;
    }
    std::sort(cars.begin(), cars.end());
    EXPECT_EQ(cars, c.cars) << line;
    EXPECT_GT(Driven(r.output), 50.0f) << r.output;
  }
}

// From a fresh data directory the autopilot plays the first level to a win
// through the pointer: the save then holds the next level, the surviving cars
// and the coins with the reward, the analytics outbox the level's start and
// completion, and the next start of the game plays the second level.
TEST(Autopilot, WinsTheFirstLevelFromAFreshStartAndTheNextStartPlaysTheSecond) {
  TempDir dir;
  const std::string data = " --data-dir " + dir.str();
  const test::ProgramRun r = RunGame("--headless --autoplay 1" + data);
  ASSERT_EQ(r.code, 0) << r.output;
  const size_t line = r.output.find("ironroad: level 1 (Level 1): won in ");
  ASSERT_NE(line, std::string::npos) << r.output;
  const std::string result = r.output.substr(line, r.output.find('\n', line) - line);
  EXPECT_NE(r.output.find("autoplay: 1 of 1 levels played, 1 won, 0 lost"), std::string::npos) << r.output;

  StandardAssets::SaveData saved;
  const auto bytes = AtomicFile::Read(dir.str() + "/save.data");
  ASSERT_TRUE(bytes && !StandardAssets::SaveFile::Decode(*bytes, saved)) << result;
  EXPECT_EQ(saved.level, 1);
  EXPECT_FALSE(saved.levelLost);
  ASSERT_GT(saved.cars.Count(), 0) << result;
  const int after = static_cast<int>(Number(result, " -> "));
  EXPECT_EQ(saved.coins, after) << result;
  // Whatever the garage spent of the 50 it started with, the win paid its
  // reward on top: ten coins for each of the level's three kills at least.
  EXPECT_GE(saved.coins, 30) << result;
  const std::string cars = result.substr(result.find("cars ") + 5);
  std::string savedCars;
  for (int i = 0; i < saved.cars.Count(); ++i)
    savedCars += (i > 0 ? " " : "") + CarTypeName(saved.cars[i]);
  EXPECT_EQ(savedCars, cars);

  const auto outbox = AtomicFile::Read(dir.str() + "/analytics.jsonl");
  ASSERT_TRUE(outbox);
  const std::string events(outbox->begin(), outbox->end());
  EXPECT_NE(events.find("levelStart_0001"), std::string::npos) << events;
  EXPECT_NE(events.find("levelComplete_0001"), std::string::npos) << events;

  const test::ProgramRun next = RunGame("--headless --frames 600" + data);
  ASSERT_EQ(next.code, 0) << next.output;
  EXPECT_NE(next.output.find("level 2 (Level 2)"), std::string::npos) << next.output;
}

TEST(Autopilot, NeedsTheHeadlessModeAndALevelCount) {
  for (const char* arguments : {"--autoplay 1", "--headless --autoplay 0", "--headless --autoplay x"}) {
    const test::ProgramRun r = RunGame(arguments);
    EXPECT_EQ(r.code, 2) << arguments << ": " << r.output;
    EXPECT_NE(r.output.find("--autoplay"), std::string::npos) << arguments << ": " << r.output;
  }
}

// In the real scenes: the autopilot's only way in is the input system, and while
// it sweeps the pointer the convoy stays within the limits of its car count.
class AutopilotInScenes : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    Screen::SetSize(450, 800);
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    input = &InputSystem::Install(*engine);
    GameContent::RegisterScenes(engine->scenes());
  }
  InputSystem* input = nullptr;
};

TEST_F(AutopilotInScenes, SteersTheConvoyWithinItsLimits) {
  StandardAssets::SaveData record;
  record.coins = 170;  // three cars at the shipped prices
  ASSERT_TRUE(AtomicFile::Replace(StandardAssets::SA::Hide::savePath(), StandardAssets::SaveFile::Encode(record)));
  engine->scenes().LoadScene(0);
  Autopilot pilot;
  float lowest = 0.0f, highest = 0.0f;
  int runFrames = 0;
  for (int frame = 0; frame < 3600 && !pilot.finished(); ++frame) {
    pilot.BeforeStep(*engine, *input);
    engine->Step(1.0f / 60.0f);
    if (!StandardAssets::SA::IsGame()) continue;
    ++runFrames;
    const auto* convoy = Vantor::CarSystem::CarManager::scr.get();
    ASSERT_NE(convoy, nullptr);
    const MovementController& mover = *convoy->movementController;
    const float x = mover.entity().node().position().x;
    EXPECT_GE(x, mover.currentLimit.x - 1e-3f) << "frame " << frame;
    EXPECT_LE(x, mover.currentLimit.y + 1e-3f) << "frame " << frame;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  EXPECT_GE(pilot.purchases(), 3);
  EXPECT_GE(pilot.merges(), 1);
  EXPECT_TRUE(pilot.started());
  EXPECT_GT(runFrames, 300);
  EXPECT_TRUE(pilot.finished()) << "the level ended and its result was read";
  EXPECT_LT(lowest, -0.5f) << "it steered left";
  EXPECT_GT(highest, 0.5f) << "and right";
}
