#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

// The hit-flash highlight of a model: on Flash the model lights up in `colour`
// at `intensity` and fades linearly back to nothing over fadeOutSeconds of game
// time. A new Flash during a fade starts again at full intensity.
//
// State only, computed when read (no frame hook): the renderer adds tint() to
// the lit colour of every mesh of this entity and its descendants.
class HitFlash : public Behaviour {
 public:
  Rgba colour = Rgba::white();
  float fadeOutSeconds = 0.15f;
  float intensity = 1.0f;

  // Starts a flash at the current frame's game time.
  void Flash();

  // The flash strength at a frame's game time (Engine clock time): intensity
  // at the moment of Flash, 0 before it and from fadeOutSeconds after it on.
  // A fade of 0 or less shows full intensity in the frame of the flash only.
  float IntensityAt(double gameTime) const;
  float currentIntensity() const;
  bool isFlashing() const { return currentIntensity() > 0.0f; }
  // colour × the current intensity (every channel).
  Rgba tint() const { return colour * currentIntensity(); }

 private:
  bool flashed_ = false;
  double flashTime_ = 0.0;
};
