#pragma once

#include <string>

#include "framework/EventScript.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/EngineEvent.h"
#include "platform/core/EngineLocal.h"

// The game-phase controller of the game scene: turns the start button into a
// run, the boss's death into a win and the loss of the last car into a defeat,
// and announces each phase. At the end of a run onEnd comes first, then onWin
// or onLose. It also reopens the haptic gate 0.1 s of game time after a haptic.
class GameManager : public Behaviour {
 public:
  static inline SceneSingleton<GameManager> instance;
  static inline EngineEvent<> onStart;
  static inline EngineEvent<> onPlay;
  static inline EngineEvent<> onEnd;
  static inline EngineEvent<> onWin;
  static inline EngineEvent<> onLose;
  // True when a haptic may play; a haptic request closes it.
  static inline EngineLocal<bool> canPlayHaptic;

  float hapticTime = 0.0f;

  void Play();
  void Win();
  void Lose();
  void GameStart();
  void GameEnd(bool win);
  void EventLevelStart();
  void EventLevelEnd(bool win);
  void EventTutorial(const std::string& step);
  void EventCustomExample();

 protected:
  void Awake() override;
  // Hooks the framework's run events, then raises onStart.
  void Start() override;
  // The haptic gate.
  void Update() override;

 private:
  int LevelNumber() const;
  int LevelName() const;
  int Loops() const;

  // The level-end map, filled at the end of the run into room made at start.
  StandardAssets::EventScript::Params levelEnd_;
};
