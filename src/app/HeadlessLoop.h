#pragma once

#include <cstdint>
#include <string>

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
// step, and stops once the autopilot has played its levels.
class HeadlessLoop {
 public:
  static constexpr float kStepSeconds = 1.0f / 60.0f;

  struct Summary {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    std::string scene;
    int entities = 0;
    RunState state;
  };

  static Summary Run(Engine& engine, int64_t frames, InputRecorder* recorder = nullptr, InputReplay* replay = nullptr,
                     Autopilot* autopilot = nullptr);
  // "headless: 600 frames, 10.00 s of game time in 0.21 s, scene 'Game', 143 entities,
  //  phase menu, coins 50, level 1, digest=0123456789abcdef"
  static std::string Describe(const Summary& summary);
};
