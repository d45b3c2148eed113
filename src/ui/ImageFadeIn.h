#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

class UiImage;

// Fades the image on its entity in each time it is shown: from transparent
// black to the image's own colour over the settings' image fade-in time
// (otherSettings.imageFadeInTime), all four channels together, so the image
// brightens while it turns opaque. The time is real time: the fade runs at the
// same speed while the game is slowed or paused.
//
// Idle (the image's own colour after a fade, transparent black while hidden)
// or fading. Every enable starts a fade from transparent black; a disable in
// the middle of one puts the colour and the time back.
class ImageFadeIn : public Behaviour {
 protected:
  // Finds the image and keeps its colour as the one to reach.
  void Awake() override;
  // Transparent black, and the fade begins.
  void OnEnable() override;
  // Advances the fade by the unscaled time step, after every Update.
  void LateUpdate() override;
  // Transparent black, time back to 0.
  void OnDisable() override;

 private:
  Rgba _startColor{0.0f, 0.0f, 0.0f, 0.0f};
  Rgba _imageColor;
  UiImage* _image = nullptr;
  bool _animate = false;
  float _time = 0.0f;
};
