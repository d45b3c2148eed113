#pragma once

#include <cstdint>

// The game's one seedable random generator (xoshiro128**), one per engine:
// each engine's starts from the same state until seeded, and no other engine's
// draws move it. Gameplay draws from it so that a seeded run replays exactly.
class Random {
 public:
  static void Seed(uint32_t seed);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive]: both ends can come up.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();
  static uint32_t NextUInt();
};
