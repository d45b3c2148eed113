#pragma once

#include "platform/core/Behaviour.h"

// A demonstration of the damage numbers: every `seconds` of game time it shows
// "10" through the scene's pool at its own place: its world position in Red
// when `world` is set, otherwise its screen point (its world position through
// the main camera) in Green. Without a pool or a camera it shows nothing.
class DamageIndicatorExample : public Behaviour {
 public:
  float seconds = 1.0f;
  bool world = true;

 protected:
  void Update() override;

 private:
  float t_ = 0.0f;  // game time counted since the last show
};
