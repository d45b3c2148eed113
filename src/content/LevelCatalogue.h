#pragma once

#include <cstdint>
#include <vector>

#include "content/FieldTable.h"

// What resources/Levels/Levels.json says about the level templates: how many
// there are (Level 1 to Level levelCount) and which are played only in the
// first pass. The level selection of the game scene takes its values from here.
struct LevelCatalogue {
  // Level numbers run from 1 to at most this.
  static constexpr int32_t kMostLevels = 1000;

  int levelCount = 1;
  std::vector<int> tutorialLevels;

  // The keys of a level list and their bounds, for every record that holds one
  // (this catalogue, a level selection set in a template).
  template <class T>
  static FieldTable<T> Fields() {
    return FieldTable<T>()
        .Add("levelCount", &T::levelCount, Read::Integer(1, kMostLevels))
        .Add("tutorialLevels", &T::tutorialLevels,
             Read::ListOf(Read::Integer(1, kMostLevels), static_cast<size_t>(kMostLevels)));
  }
};
