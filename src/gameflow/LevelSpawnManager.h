#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/EngineLocal.h"

class Entity;
struct Template;

// Turns the saved level index into the level template to play and instantiates
// it: levels in ascending order, then loops over them without the tutorial levels.
// A list whose every level is a tutorial would leave the loops nothing to play:
// they play every level then, as if there were no tutorials (a warning says so).
class LevelSpawnManager : public Behaviour {
 public:
  static inline SceneSingleton<LevelSpawnManager> scr;
  static inline EngineLocal<Entity*> currentLevel;

  int levelCount = 1;
  std::vector<int> tutorialLevels;
  bool openThis = false;
  const Template* openThisLevel = nullptr;
  bool spawn = true;

  int levelNumber = 0;
  int levelName = 0;
  int loops = 0;

  // The name of level n's template, "Levels/Level 7", under which the level
  // file is stored (with ".json") and the template registered and loaded.
  static std::string TemplateName(int levelNumber);
  // The name of level n's root entity when its file gives none, "Level 7".
  static std::string EntityName(int levelNumber);
  // Whether every level from 1 to levelCount is in tutorialLevels.
  static bool EveryLevelIsATutorial(int levelCount, const std::vector<int>& tutorialLevels);

 protected:
  void Awake() override;
  // Value computation, then spawning.
  void Start() override;
  void OnDestroy() override;

 private:
  void ComputeValues();
  void SpawnLevel();

  std::vector<int> lvlList_;
  bool looped_ = false;
  int skippedTutorials_ = 0;  // what the loops take off the index: the tutorial entries, or 0
  const Template* obj_ = nullptr;
};
