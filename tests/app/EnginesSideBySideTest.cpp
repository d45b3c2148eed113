// Every engine owns all the state of a run: a level played from the same save
// and seed ends the same way in any engine, whether another engine played
// before it in the process or plays at the same time on another thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "content/ResourceLoader.h"
#include "framework/SaveFile.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDir.h"

namespace {

struct Played {
  int64_t frames = 0;
  uint64_t digest = 0;
  int levels = 0;
  int loadFaults = 0;
};

// One headless app run on its own data directory: a player with coins and one
// car, the seed when there is one, the autopilot playing one level.
Played PlayOneLevel(const std::string& dataDirectory, std::optional<uint32_t> seed = 29) {
  Engine engine;
  Screen::SetSize(450, 800);
  Screen::SetDpi(96.0f);
  if (seed) Random::Seed(*seed);
  Played out;
  out.loadFaults = ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources");
  StandardAssets::SaveData record;
  record.coins = 60;
  record.cars.Add(0);
  AtomicFile::Replace(dataDirectory + "/save.data", StandardAssets::SaveFile::Encode(record));
  EngineSetup::Install(engine, dataDirectory);
  Autopilot pilot(1);
  const HeadlessLoop::Summary summary = HeadlessLoop::Run(engine, 36000, nullptr, nullptr, &pilot);
  out.frames = summary.frames;
  out.digest = summary.state.digest;
  out.levels = static_cast<int>(pilot.results().size());
  return out;
}

void ExpectSameRun(const Played& expected, const Played& actual, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(actual.loadFaults, 0);
  EXPECT_EQ(actual.levels, 1);
  EXPECT_EQ(actual.frames, expected.frames);
  EXPECT_EQ(actual.digest, expected.digest);
}

}  // namespace

TEST(EnginesSideBySide, PlayTheSameLevelToTheSameDigest) {
  TempDir first, second, unseeded, unseededAgain, left, right;

  const Played reference = PlayOneLevel(first.str());
  ASSERT_EQ(reference.levels, 1) << "the autopilot played its level";
  ExpectSameRun(reference, PlayOneLevel(second.str()), "a second engine after the first");
  // Without a seed, each engine's generator starts where every engine's does,
  // not where the engine before it stopped drawing.
  const Played fresh = PlayOneLevel(unseeded.str(), std::nullopt);
  ExpectSameRun(fresh, PlayOneLevel(unseededAgain.str(), std::nullopt), "an unseeded engine after another");

  Played onLeft, onRight;
  std::thread a([&] { onLeft = PlayOneLevel(left.str()); });
  std::thread b([&] { onRight = PlayOneLevel(right.str()); });
  a.join();
  b.join();
  ExpectSameRun(reference, onLeft, "one of two engines on two threads at once");
  ExpectSameRun(reference, onRight, "the other of the two");
}
