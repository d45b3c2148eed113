#pragma once

#include <cstdint>
#include <string>

class Engine;

// Runs the engine without a window or GL: fixed 1/60 s steps, as fast as the
// machine allows, for frames frames.
class HeadlessLoop {
 public:
  static constexpr float kStepSeconds = 1.0f / 60.0f;

  struct Summary {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    std::string scene;
    int entities = 0;
  };

  static Summary Run(Engine& engine, int64_t frames);
  // "headless: 600 frames, 10.00 s of game time in 0.21 s, scene 'Renderer test', 143 entities"
  static std::string Describe(const Summary& summary);
};
