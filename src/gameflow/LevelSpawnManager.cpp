#include "gameflow/LevelSpawnManager.h"

#include <algorithm>
#include <string>

#include "framework/SA.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"

using StandardAssets::SA;

std::string LevelSpawnManager::EntityName(int levelNumber) { return "Level " + std::to_string(levelNumber); }
std::string LevelSpawnManager::TemplateName(int levelNumber) { return "Levels/" + EntityName(levelNumber); }

void LevelSpawnManager::Awake() { scr.Set(*this); }

void LevelSpawnManager::OnDestroy() { currentLevel = nullptr; }

void LevelSpawnManager::Start() {
  ComputeValues();
  SpawnLevel();
}

bool LevelSpawnManager::EveryLevelIsATutorial(int levelCount, const std::vector<int>& tutorialLevels) {
  for (int n = 1; n <= std::max(levelCount, 1); ++n)
    if (std::find(tutorialLevels.begin(), tutorialLevels.end(), n) == tutorialLevels.end()) return false;
  return true;
}

void LevelSpawnManager::ComputeValues() {
  const int level = SA::SaveData->level;
  levelNumber = Mathf::NextSaturated(level);
  for (int i = 1; i <= std::max(levelCount, 1); ++i) lvlList_.push_back(i);
  if (level < static_cast<int>(lvlList_.size())) return;
  looped_ = true;
  if (EveryLevelIsATutorial(levelCount, tutorialLevels)) {
    Log::Warning("LevelSpawnManager: every level is a tutorial level; the loops play every level");
  } else {
    for (int tutorial : tutorialLevels) {
      auto it = std::find(lvlList_.begin(), lvlList_.end(), tutorial);
      if (it != lvlList_.end()) lvlList_.erase(it);
    }
    skippedTutorials_ = static_cast<int>(tutorialLevels.size());
  }
  // The index is past the first pass, so positive: taking the tutorial count off
  // it cannot overflow.
  loops = (level - skippedTutorials_) / static_cast<int>(lvlList_.size());
}

void LevelSpawnManager::SpawnLevel() {
  if (!spawn) return;
  const Template* chosen = nullptr;
  if (openThis && openThisLevel != nullptr) {
    chosen = openThisLevel;
  } else {
    // The list always holds a level: the first pass has them all, and the loops
    // keep them all when every one is a tutorial.
    const int size = static_cast<int>(lvlList_.size());
    // Past the first pass the index is positive, so taking the tutorial count
    // off it cannot overflow.
    int i = SA::SaveData->level - (looped_ ? skippedTutorials_ : 0);
    // A negative position (a negative index typed into the developer panel, or
    // more tutorial entries than the index has passed) has no template of its
    // own: play the first one rather than nothing.
    if (i < 0) {
      Log::Warning("LevelSpawnManager: no level template for level index " + std::to_string(SA::SaveData->level) +
                   "; playing the first one");
      i = 0;
    }
    levelName = lvlList_[static_cast<size_t>(i % size)];
    std::string name = TemplateName(levelName);
    chosen = Resources::Load<Template>(name);
    if (chosen == nullptr) {
      Log::Error("LevelSpawnManager: no template named \"" + name + "\"");
      return;
    }
  }
  obj_ = chosen;
  currentLevel = &Engine::Get().Instantiate(*obj_);
}
