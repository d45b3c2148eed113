#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

// Makes an object pop: it swells towards its own scale × maxScaleFactor and
// eases back to its own scale, one easing step per frame. Play is for hooks
// wired in the template data (the coin counter's icon pops as a coin lands).
class PopUpScript : public Behaviour {
 public:
  // The object's own local scale, and the top of the pop; taken before the
  // first frame.
  Vec3 startScale;
  Vec3 targetScale;
  // Easing rate per second.
  float scalingSpeed = 30.0f;
  float maxScaleFactor = 1.4f;

  // Starts a pop. During a pop it turns the pop back to growing from the scale
  // reached, so pops asked for in quick succession run as one. Ignored while the
  // object is switched off.
  void Play();

 protected:
  void Start() override { TakeScales(); }
  // Switching off stops the pop where it is.
  void OnDisable() override { popping_ = false; }

 private:
  void TakeScales();
  // One step at once, then one per frame, until the object is back within
  // 0.01 of its own scale (it does not snap to it).
  Routine popUpRoutine();

  bool isScalingUp_ = true;
  bool done_ = false;
  bool scalesTaken_ = false;
  bool popping_ = false;  // the pop routine runs
};
