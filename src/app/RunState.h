#pragma once

#include <cstdint>
#include <string>

class Engine;

// Where the game stands, as the summary lines name it: the phase (boot before
// the game scene is up, menu, run, win or lose), the coins, the level the
// player is on (1 for the first) with the template played for it, the cars (on the grid in the garage, in the
// convoy during a run), how far the convoy has driven, and the digest of the
// whole state (StateDigest: these, then every StateDigest::Part in the scene).
struct RunState {
  std::string phase;
  int coins = 0;
  int level = 0;
  int levelTemplate = 0;  // the level template the game scene plays; 0 before it is chosen
  std::string cars;  // "MachineGun2 Rocket", in grid or formation order; "none"
  float distance = 0.0f;  // the convoy anchor's z, in metres
  uint64_t digest = 0;

  static RunState Of(const Engine& engine);
  // The phase alone: cheap enough to ask every frame.
  static const char* Phase();
  // "phase menu, coins 50, level 1 (Level 1), cars MachineGun Rocket, driven 0 m, digest=0123456789abcdef"
  std::string Describe() const;
};
