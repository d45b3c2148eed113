#pragma once

#include "platform/core/Behaviour.h"

class Entity;

// The desktop's Escape key (and the window losing the focus): during a run it pauses (game time stops, the pause
// panel shows over the run) and resumes; in the garage it opens the settings
// and closes them again. On the result panels it does nothing. The pause
// panel's buttons call Resume and QuitToGarage.
//
// Quitting keeps what the run left: the convoy's surviving cars are written to
// the save with the coins, and the game scene opens again on the same level's
// garage, as after a loss but without its result or reward.
class PauseScript : public Behaviour {
 public:
  Entity* pausePanel = nullptr;  // hidden until a pause

  bool paused() const { return paused_; }
  void Pause();
  void Resume();
  void QuitToGarage();

 protected:
  void Start() override;
  void Update() override;
  // A scene left while paused leaves game time running.
  void OnDestroy() override;

 private:
  bool paused_ = false;
  bool quitting_ = false;
  float timeScaleBefore_ = 1.0f;
};
