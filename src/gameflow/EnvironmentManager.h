#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"

class Entity;

// Picks the scenery theme of the game scene from the saved level index, so that
// the theme changes every environmentChangeInterval levels and cycles through
// environmentCount themes, and switches the theme groups to it before the first
// frame. The direct children of its entity are the theme groups (road side, sky,
// props …); each group holds one child per theme, named after the theme
// ("Spring", "Winter", "Beach"), and may hold others, which are hidden too.
//
// Bad data logs one line and falls back: an index past the last theme (a count
// of 0 lets the levels run past it) shows the last one, an index below the
// first (a negative level index) the first; a group without a child for the
// chosen theme shows its "Spring" child, or nothing if it has none.
class EnvironmentManager : public Behaviour {
 public:
  enum class EnvironmentType : int32_t { Spring = 0, Winter = 1, Beach = 2 };
  static constexpr int kThemes = 3;
  // The theme's name, which is also the name of its entity in every group.
  static std::string_view TypeName(EnvironmentType type);

  static inline SceneSingleton<EnvironmentManager> scr;

  int environmentChangeInterval = 5;  // consecutive levels that share a theme (set in the template data)
  int environmentCount = kThemes;     // themes in the cycle, at most kThemes (set in the template data)

  // The theme index of a level index: (level mod interval × count) ÷ interval,
  // where a cycle of length 0 leaves the level as it is and an interval of 0
  // gives theme 0. Not limited to the themes that exist.
  static int64_t ThemeIndex(int level, int interval, int count);

  // Hides every child of every theme group, then shows each group's child for type.
  void ChangeEnvironment(EnvironmentType type);

 protected:
  void Awake() override;
  // Chooses the theme for the saved level index and changes to it.
  void Start() override;

 private:
  void ShowTheme(Entity& group, EnvironmentType type);
};
