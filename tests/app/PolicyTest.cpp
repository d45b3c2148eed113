// Each policy plays through the pointer only: what it feeds the input system
// during a run tells how it plays. The same level from the same save, played
// by each on an engine of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "app/Policy.h"
#include "content/ResourceLoader.h"
#include "framework/SA.h"
#include "framework/SaveFile.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDir.h"

namespace {

struct Event {
  uint64_t frame = 0;
  InputSystem::Kind kind = InputSystem::Kind::Move;
  Vec2 position;
  bool operator==(const Event& o) const {
    return frame == o.frame && kind == o.kind && position.x == o.position.x && position.y == o.position.y;
  }
};

// The pointer events of one level, split by whether the run was on when the
// autopilot fed them.
struct Played : InputSystem::Recorder {
  bool inRun = false;
  std::vector<Event> garage, run;
  int levels = 0;
  int merges = 0;
  int64_t startPressed = 0;  // the frame start was pressed
  void Taken(uint64_t frame, const InputSystem::Entry& e) override {
    (inRun ? run : garage).push_back({frame, e.kind, e.position});
  }
};

// One level from a save with these cars and no coins (one car: nothing to buy
// or merge, so every policy's garage is the same: it presses start), with the
// game's generator at its default start.
void PlayLevel(const Policy& policy, int level, Played& out, const std::vector<int>& cars = {0}) {
  TempDir dir;
  Engine engine;
  Screen::SetSize(450, 800);
  ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  StandardAssets::SaveData record;
  record.coins = 0;
  record.level = level - 1;
  for (int car : cars) record.cars.Add(car);
  ASSERT_TRUE(AtomicFile::Replace(dir.str() + "/save.data", StandardAssets::SaveFile::Encode(record)));
  EngineSetup::Install(engine, dir.str());
  InputSystem& input = InputSystem::Install(engine);
  input.SetRecorder(&out);
  Autopilot pilot(1, policy, 3);
  for (int frame = 0; frame < 36000 && !pilot.finished(); ++frame) {
    out.inRun = StandardAssets::SA::IsGame();
    pilot.BeforeStep(engine, input);
    engine.Step(HeadlessLoop::kStepSeconds);
  }
  input.SetRecorder(nullptr);
  out.levels = static_cast<int>(pilot.results().size());
  out.merges = pilot.merges();
  if (!pilot.results().empty()) out.startPressed = pilot.results()[0].frames.garage;
}

// The first run frame at which two players' pointers part; -1 if they never do.
int64_t Parting(const std::vector<Event>& a, const std::vector<Event>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (!(a[i] == b[i])) return static_cast<int64_t>(std::min(a[i].frame, b[i].frame));
  return a.size() == b.size() ? -1 : static_cast<int64_t>(a.size() < b.size() ? b[a.size()].frame : a[b.size()].frame);
}

}  // namespace

// idle presses start through the pointer and then never touches the road;
// careful and casual hold it and steer.
TEST(Policy, IdleNeverTouchesThePointerDuringARunAndTheOthersSteer) {
  for (const char* name : {"idle", "careful", "casual"}) {
    SCOPED_TRACE(name);
    const Policy* policy = Policy::Find(name);
    ASSERT_NE(policy, nullptr);
    Played played;
    PlayLevel(*policy, 1, played);
    EXPECT_EQ(played.levels, 1) << "the level was played to its result";
    EXPECT_FALSE(played.garage.empty()) << "start was pressed with the pointer";
    if (policy->steers)
      EXPECT_GT(played.run.size(), 100u);
    else
      EXPECT_TRUE(played.run.empty()) << played.run.size() << " events, the first at frame " << played.run[0].frame;
  }
}

// On the same road the careful player and the casual one steer alike until a
// hazard comes into view. A player blind to every hazard shows where that is:
// careful parts from it as soon as it sees the hazard, casual no sooner than
// its reaction time after careful.
TEST(Policy, CasualReactsLaterThanCarefulToTheSameHazard) {
  Policy blind = Policy::Careful();
  blind.name = "blind";
  blind.missChance = 1.0f;
  const Policy& casual = *Policy::Find("casual");
  ASSERT_GT(casual.reactionFrames, 0);
  Played sweep, careful, late;
  PlayLevel(blind, 2, sweep);
  PlayLevel(Policy::Careful(), 2, careful);
  PlayLevel(casual, 2, late);
  ASSERT_FALSE(sweep.run.empty());
  ASSERT_EQ(sweep.run.front(), careful.run.front()) << "both runs started on the same frame";
  const int64_t sees = Parting(sweep.run, careful.run);
  const int64_t reacts = Parting(sweep.run, late.run);
  ASSERT_GT(sees, 0) << "careful steered round a hazard";
  ASSERT_GT(reacts, 0) << "casual steered round one too";
  EXPECT_GE(reacts - sees, casual.reactionFrames) << "careful at frame " << sees << ", casual at " << reacts;

}

// A pair on the grid: careful merges it; a player whose glances never see it
// looks a few times, a pause apart (so later than with no pair at all), then
// starts with the pair unmerged.
TEST(Policy, APlayerWhoDoesNotSeeAPairLooksAgainThenStarts) {
  Policy unseeing = *Policy::Find("casual");
  unseeing.mergeNoticeChance = 0.0f;
  Played careful, glancing, alone;
  PlayLevel(Policy::Careful(), 1, careful, {0, 0});
  PlayLevel(unseeing, 1, glancing, {0, 0});
  PlayLevel(unseeing, 1, alone, {0});
  ASSERT_EQ(careful.levels, 1);
  ASSERT_EQ(glancing.levels, 1);
  ASSERT_EQ(alone.levels, 1);
  EXPECT_EQ(careful.merges, 1);
  EXPECT_EQ(glancing.merges, 0);
  EXPECT_GE(glancing.startPressed - alone.startPressed, unseeing.looksBeforeStart * unseeing.lookFrames)
      << "with a pair it started at frame " << glancing.startPressed << ", without at " << alone.startPressed;
}
