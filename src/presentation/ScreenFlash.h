#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

class UiImage;

// Flashes an interface image over the whole screen and fades it out: each
// Flash shows the image's entity with the image's own colour at `peakAlpha`,
// then lowers the alpha to nothing over fadeSeconds of real time (a pause does
// not hold it on screen) and hides the entity again. The image is hidden
// until flashed (inactive in the template data); a Flash during a fade starts
// it over at full strength.
class ScreenFlash : public Behaviour {
 public:
  // The image flashed, usually a child stretched over its interface root.
  UiImage* image = nullptr;
  float fadeSeconds = 0.45f;
  float peakAlpha = 0.55f;

  void Flash();
  bool isFlashing() const { return flashing_; }

 protected:
  // Advances the fade by the unscaled time step, after every Update.
  void LateUpdate() override;
  // A flash cut short leaves the image hidden.
  void OnDisable() override;

 private:
  void SetAlpha(float alpha);
  void End();

  bool flashing_ = false;
  float elapsed_ = 0.0f;
};
