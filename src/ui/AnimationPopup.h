#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Vec3.h"

class Node;

// A scale pop for panels and badges: every time it is switched on it pops in
// (the built-in curve overshoots to 110 % at 0.125 s and settles at 100 % at
// 0.25 s of game time); StartPopup replays it forwards or backwards (shrinking
// away).
class AnimationPopup : public Behaviour {
 public:
  Node* tr = nullptr;
  bool reverse = false;
  // Rest scale, taken at creation.
  Vec3 currentScale = Vec3::one();
  bool startAnimation = false;
  // Curve time.
  float t = 0.0f;
  // Keep the curve set in the template data instead of the built-in one.
  bool ownCurve = false;
  // Scale factor over curve time.
  KeyCurve scaleCurve;

  // Restarts the pop, backwards from the curve's end when reversing.
  void StartPopup(bool reversed);

 protected:
  void Awake() override;
  // Pops in.
  void OnEnable() override;
  // Advances the pop after every Update: 4 curve units per second of game time.
  void LateUpdate() override;

 private:
  void SetCurve();
  void ResetScale();
};
