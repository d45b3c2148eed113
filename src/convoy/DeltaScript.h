#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"

// How far the pointer moved in this frame, scaled to the reference screen and
// the sensitivity (SettingsScript): steering and token drags read it. Positive
// deltaX is a move to the right, positive deltaY a move up the screen; both are
// 0 on the frame of a press and while the button is up.
class DeltaScript : public Behaviour {
 public:
  static inline SceneSingleton<DeltaScript> scr;

  float lastPositionX = 0.0f;  // pixels, at the last measurement
  float lastPositionY = 0.0f;
  float deltaX = 0.0f;
  float deltaY = 0.0f;

 protected:
  // A second live instance switches itself off and never measures.
  void Awake() override;
  // Measures once per frame, after input.
  void Update() override;
};
