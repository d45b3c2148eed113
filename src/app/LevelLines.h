#pragma once

#include <cstdio>

#include "platform/core/Event.h"

class Engine;

// The line a windowed game prints for each level it finishes, so a player's
// terminal shows how each level went among the warnings and errors:
//   "ironroad: level 3 (Level 3): won in 41.2 s, cars MachineGun Rocket"
// Made for the engine about to play (the newest on this thread), before the
// game scene loads: at the start of a run it notes the level, at the win or
// the loss it writes the line. It stops listening when it goes. The headless
// autopilot prints its own, fuller line.
class LevelLines {
 public:
  LevelLines(Engine& engine, std::FILE* out);

 private:
  void Started();
  void Ended(bool won);

  Engine& engine_;
  std::FILE* out_;
  int level_ = 0;
  int levelTemplate_ = 0;
  double startTime_ = 0.0;
  Subscription play_, win_, lose_;
};
