#pragma once

#include <cstdint>
#include <string>

class Engine;

// Where the game stands, as the summary lines name it: the phase (boot before
// the game scene is up, menu, run, win or lose), the coins, the level the
// player is on (1 for the first) and the digest of the whole state
// (StateDigest: these, then every StateDigest::Part in the scene).
struct RunState {
  std::string phase;
  int coins = 0;
  int level = 0;
  uint64_t digest = 0;

  static RunState Of(const Engine& engine);
  // "phase menu, coins 50, level 1, digest=0123456789abcdef"
  std::string Describe() const;
};
