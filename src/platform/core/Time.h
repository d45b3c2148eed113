#pragma once

#include <cstdint>

// The frame clock, read from the running Engine. deltaTime is scaled game time
// (inside a fixed step it is the fixed step); the unscaled values ignore the
// time scale. Waits that must not depend on the game's time scale use those.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  // Game time since start (fixed time inside a fixed step) and unscaled time.
  static double time();
  static double unscaledTime();
  static uint64_t frameCount();
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
};
