#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"

// How far the pointer moved in this frame, scaled to the reference screen and
// the sensitivity (SettingsScript): steering reads it every physics step.
// Positive deltaX is a move to the right, positive deltaY a move up the screen;
// both are 0 on the frame of a press and while the button is up.
//
// A token drag measures its own travel between drag steps with Scaled: its
// steps come with pointer moves, before this frame's measurement, and a frame
// in which the pointer stood still would otherwise leave it a delta of 0.
class DeltaScript : public Behaviour {
 public:
  static inline SceneSingleton<DeltaScript> scr;

  float lastPositionX = 0.0f;  // pixels, at the last measurement
  float lastPositionY = 0.0f;
  float deltaX = 0.0f;
  float deltaY = 0.0f;

  // A pointer travel in pixels as a delta: scaled to the reference screen and
  // the sensitivity, as deltaX and deltaY are.
  static Vec2 Scaled(Vec2 pixels);

 protected:
  // A second live instance switches itself off and never measures.
  void Awake() override;
  // Measures once per frame, after input.
  void Update() override;
};
