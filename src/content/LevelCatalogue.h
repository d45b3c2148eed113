#pragma once

#include <vector>

// What resources/Levels/Levels.json says about the level templates: how many
// there are (Level 1 to Level levelCount) and which are played only in the
// first pass. The level selection of the game scene takes its values from here.
struct LevelCatalogue {
  int levelCount = 1;
  std::vector<int> tutorialLevels;
};
