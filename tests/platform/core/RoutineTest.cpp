/*
 * Checks coroutine routines hosted by a Behaviour and resumed by the engine's frame loop.
 * StartRoutine runs the body at once up to its first wait; later steps resume it when the frame,
 * clock, child routine or predicate it waits for is ready. The tests count steps and ticks to fix
 * the exact frame of each resumption, and check which events end a routine: deactivation,
 * destruction and explicit stops, but not disabling the behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

struct Host : Behaviour {};

// Records the frame on which each step of the routine runs.
Routine Steps(std::vector<std::string>& log, float gameSeconds, float realSeconds) {
  log.push_back("start@" + std::to_string(Time::frameCount()));
  co_await NextFrame{};
  log.push_back("next@" + std::to_string(Time::frameCount()));
  co_await WaitSeconds{gameSeconds};
  log.push_back("game@" + std::to_string(Time::frameCount()));
  co_await WaitRealtime{realSeconds};
  log.push_back("real@" + std::to_string(Time::frameCount()));
}

// Never finishes by itself. It ticks once inside StartRoutine and once per frame after that, so
// after n steps the count is n + 1 while the routine is alive.
Routine Counter(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child begins");
  co_await WaitSeconds{0.1f};
  log.push_back("child ends");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent begins");
  // The parent stays suspended until the child has finished, including the child's own timed wait.
  co_await Child(log);
  log.push_back("parent resumes");
}

}  // namespace

TEST(Routine, RunsAtOnceThenResumesAfterUpdateOnItsClock) {
  Engine engine;
  std::vector<std::string> log;
  Host& h = engine.CreateEntity("h").Add<Host>();
  h.StartRoutine(Steps(log, 0.05f, 0.03f));
  EXPECT_EQ(log, (std::vector<std::string>{"start@0"}));
  for (int i = 0; i < 8; ++i) engine.Step(0.02f);
  // frame 1: next; game wait 0.05 from t=0.02 ends at t>=0.07 (frame 4);
  // real wait 0.03 from frame 4 (0.08) ends at 0.11 (frame 6).
  EXPECT_EQ(log, (std::vector<std::string>{"start@0", "next@1", "game@4", "real@6"}));
}

TEST(Routine, GameTimeWaitStallsAtTimeScaleZeroButRealTimeDoesNot) {
  Engine engine;
  Host& h = engine.CreateEntity("h").Add<Host>();
  bool gameDone = false, realDone = false;
  // Kept in a named local because the coroutine reads its captures through the lambda object,
  // which must still exist whenever the body resumes.
  auto waitGame = [&]() -> Routine {
    co_await WaitSeconds{0.1f};
    gameDone = true;
  };
  auto waitReal = [&]() -> Routine {
    co_await WaitRealtime{0.1f};
    realDone = true;
  };
  h.StartRoutine(waitGame());
  h.StartRoutine(waitReal());
  Time::SetTimeScale(0.0f);
  // Twenty steps pass 0.4 s of real time, well beyond the 0.1 s wait, while game time stands still
  // at scale 0.
  for (int i = 0; i < 20; ++i) engine.Step(0.02f);
  EXPECT_FALSE(gameDone);
  EXPECT_TRUE(realDone);
  Time::SetTimeScale(1.0f);
  // Six steps at normal scale add 0.12 s of game time, enough to end the 0.1 s wait that made no
  // progress before.
  for (int i = 0; i < 6; ++i) engine.Step(0.02f);
  EXPECT_TRUE(gameDone);
}

TEST(Routine, StopsWhenItsEntityIsDeactivatedOrDestroyed) {
  Engine engine;
  Entity& e = engine.CreateEntity("e");
  Host& h = e.Add<Host>();
  int ticks = 0;
  h.StartRoutine(Counter(ticks));
  engine.Step(0.02f);
  // One tick came from StartRoutine and one from the step.
  EXPECT_EQ(ticks, 2);
  e.SetActive(false);
  e.SetActive(true);  // coming back does not revive it
  engine.Step(0.02f);
  EXPECT_EQ(ticks, 2);

  int more = 0;
  h.StartRoutine(Counter(more));
  engine.Step(0.02f);
  // Destroyed after two ticks; the step that follows must not resume the routine, so more stays at
  // 2.
  engine.DestroyImmediate(e);
  engine.Step(0.02f);
  EXPECT_EQ(more, 2);

  // A disabled behaviour keeps its routines.
  Host& k = engine.CreateEntity("k").Add<Host>();
  int kept = 0;
  k.StartRoutine(Counter(kept));
  k.SetEnabled(false);
  engine.Step(0.02f);
  EXPECT_EQ(kept, 2);
}

TEST(Routine, StopRoutineAndStopAllFromInsideARoutine) {
  Engine engine;
  Host& h = engine.CreateEntity("h").Add<Host>();
  int a = 0, b = 0;
  RoutineHandle first = h.StartRoutine(Counter(a));
  h.StartRoutine(Counter(b));
  // Stopped after its tick at the start and before any frame, so a stays at 1 while b reaches 2.
  h.StopRoutine(first);
  engine.Step(0.02f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  int after = 0;
  auto selfStopping = [&]() -> Routine {
    co_await NextFrame{};
    h.StopAllRoutines();  // stops this one too, once it suspends
    ++after;
    co_await NextFrame{};
    ++after;
  };
  // Started after b's routine, so in the next frame b ticks to 3 before this one stops them all.
  // It still reaches the first ++after, since a stop takes effect only at a suspension, and never
  // the second.
  h.StartRoutine(selfStopping());
  engine.Step(0.02f);
  engine.Step(0.02f);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(b, 3);  // b was stopped by StopAllRoutines in the same frame, after it ran
}

TEST(Routine, AwaitingARoutineRunsItAsAChild) {
  Engine engine;
  Host& h = engine.CreateEntity("h").Add<Host>();
  std::vector<std::string> log;
  h.StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
  // The child's 0.1 s takes about five steps of 0.02 s; ten leave room to spare.
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST(Routine, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
  Engine engine;
  Host& h = engine.CreateEntity("h").Add<Host>();
  bool flag = false;
  uint64_t resumedAt = 0;
  auto r = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    resumedAt = Time::frameCount();
  };
  h.StartRoutine(r());
  engine.Step(0.02f);
  engine.Step(0.02f);
  // Set between the second and third steps, so the predicate first holds when the third frame
  // checks it.
  flag = true;
  engine.Step(0.02f);
  EXPECT_EQ(resumedAt, 3u);
}
