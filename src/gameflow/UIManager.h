#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"
#include "platform/core/SceneSingleton.h"

class CellObject;
class Entity;
class LegacyAnimation;
class Node;
class TextLabel;
namespace Vantor::HealthSystem {
class HealthBar;
}

// The level's heads-up elements, which other parts write into (the kill
// counter, the boss's name and bar, the coins of the result panels), and two
// small pieces of logic: the garage buttons go away when a run starts, and the
// first level's tutorial hand points at the add button, then at merging, then
// at the start button, until the player steers the convoy sideways.
class UIManager : public Behaviour {
 public:
  static inline SceneSingleton<UIManager> scr;

  Entity* startButton = nullptr;
  Entity* addButton = nullptr;
  Entity* killCounterUI = nullptr;  // the boss hides it when its bar shows
  TextLabel* totalEnemyText = nullptr;
  TextLabel* killedEnemyText = nullptr;
  LayerBits uiCameraCulling;  // the interface camera's mask during a run
  Node* winMoneyIcon = nullptr;  // where the win panel's coins take off
  TextLabel* winMoneyText = nullptr;
  Node* loseMoneyIcon = nullptr;
  TextLabel* loseMoneyText = nullptr;
  Vantor::HealthSystem::HealthBar* bossHealthBar = nullptr;  // shown and filled by the boss
  TextLabel* bossNameText = nullptr;
  Entity* tutorialObject = nullptr;  // the hand and its hints
  LegacyAnimation* tutorialAnimation = nullptr;  // clips "addButton", "merge", "play"
  Entity* dragTutorial = nullptr;  // the hint to drag the convoy sideways

  // The tutorial ends once the convoy is further than this from the road's middle.
  static constexpr float kSteeredDistance = 1.0f;

  // A run starts: the garage buttons go, the interface camera takes the run's
  // mask, and on the first level the drag hint shows.
  void Play();
  // The kill counter from the stage director's counts.
  void UpdateKillCounter();

  bool tutorialRunning() const { return tutorial; }

 protected:
  void Awake() override { scr.Set(*this); }
  // Starts the tutorial on the first level.
  void Start() override;
  // The tutorial's clip follows the grid; steering ends it.
  void Update() override;

 private:
  void PlayClip(const char* name);
  // Whether the grid's one token carries the car that the first merge makes.
  static bool OnlyTokenIsFirstMerge(const CellObject* token);

  bool tutorial = false;
};
