#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/RunState.h"

class Engine;
class InputRecorder;
class InputReplay;
class Autopilot;

// Runs the engine without a window or GL: fixed 1/60 s steps, as fast as the
// machine allows, for frames frames. With a recorder every frame's input is
// recorded; with a replay the recording's frames are played instead, each
// with its own time step and input: all of them for frames 0, else the first
// frames of them; with an autopilot it plays through the pointer before every
// step, and stops once the autopilot has played its levels. The summary names
// the frame at which each phase began (RunState's phases), counted as a
// recording counts them, so `--replay FILE --frames N` stops on one.
class HeadlessLoop {
 public:
  static constexpr float kStepSeconds = 1.0f / 60.0f;

  // A phase and the first frame it held.
  struct PhaseStart {
    std::string phase;
    int64_t frame = 0;
    bool operator==(const PhaseStart&) const = default;
  };

  struct Summary {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    std::string scene;
    int entities = 0;
    RunState state;
    std::vector<PhaseStart> phases;  // in the order they came
  };

  static Summary Run(Engine& engine, int64_t frames, InputRecorder* recorder = nullptr, InputReplay* replay = nullptr,
                     Autopilot* autopilot = nullptr);
  // "headless: 600 frames (boot from 1, menu from 90), 10.00 s of game time in 0.21 s, scene 'Game',
  //  143 entities, phase menu, coins 50, level 1, digest=0123456789abcdef"
  static std::string Describe(const Summary& summary);
};
