/*
 * Steps the engine in a plain loop with no pacing, then gathers what the run came to in a Summary
 * that Describe turns into one line of text. Run lets the autopilot or the replay feed input
 * first, tells the recorder the step's length next and steps the engine last, so the frame about
 * to run sees that input. The recorder, replay and autopilot may be null.
 */
#include "app/HeadlessLoop.h"

#include <chrono>
#include <cstdio>

#include "app/Autopilot.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"

HeadlessLoop::Summary HeadlessLoop::Run(Engine& engine, int64_t frames, InputRecorder* recorder, InputReplay* replay,
                                        Autopilot* autopilot) {
  const auto start = std::chrono::steady_clock::now();
  Summary s;
  // Replay and autopilot both dereference input, so it is set whenever either is given.
  InputSystem* input = replay != nullptr || autopilot != nullptr ? &InputSystem::Install(engine) : nullptr;
  if (replay != nullptr) frames = replay->FramesToPlay(frames);
  if (recorder != nullptr) recorder->Attach(engine);
  for (; s.frames < frames && (autopilot == nullptr || !autopilot->finished()); ++s.frames) {
    if (autopilot != nullptr) autopilot->BeforeStep(engine, *input);
    const float dt = replay != nullptr ? replay->BeforeStep(*input) : kStepSeconds;
    if (recorder != nullptr) recorder->BeforeStep(dt);
    engine.Step(dt);
    // s.frames still counts the steps before this one, so adding 1 numbers frames from 1: a phase
    // seen after the first step starts at frame 1.
    if (const char* phase = RunState::Phase(); s.phases.empty() || s.phases.back().phase != phase)
      s.phases.push_back({phase, s.frames + 1});
  }
  s.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  s.gameSeconds = engine.clock().time;
  s.scene = engine.scenes().activeScene().name();
  for (const auto& e : engine.entities()) s.entities += e != nullptr ? 1 : 0;
  s.state = RunState::Of(engine);
  return s;
}

std::string HeadlessLoop::Describe(const Summary& s) {
  std::string phases;
  for (const PhaseStart& p : s.phases)
    phases.append(phases.empty() ? " (" : ", ").append(p.phase).append(" from ").append(std::to_string(p.frame));
  if (!phases.empty()) phases += ")";
  char line[256];
  std::snprintf(line, sizeof line, "%.2f s of game time in %.2f s, scene '%s', %d entities, ", s.gameSeconds,
                s.realSeconds, s.scene.c_str(), s.entities);
  return "headless: " + std::to_string(s.frames) + " frames" + phases + ", " + line + s.state.Describe();
}
