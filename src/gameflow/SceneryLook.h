#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

// The sky and air of one scenery theme: when its entity is shown (the theme
// entity of the sky group, which the environment shows for the level's theme),
// it sets the sky gradient and the fog of the scene's render settings and the
// clear colour of the main camera. The last one shown is the one seen; hiding
// it changes nothing back.
class SceneryLook : public Behaviour {
 public:
  // The sky gradient behind the scene: overhead, at eye level and below it.
  Rgba skyZenith{0.24f, 0.56f, 0.95f, 1.0f};
  Rgba skyHorizon{0.78f, 0.9f, 0.98f, 1.0f};
  Rgba skyGround{0.66f, 0.78f, 0.86f, 1.0f};
  // What the distance fades to; the horizon colour reads best.
  Rgba fogColor{0.78f, 0.9f, 0.98f, 1.0f};
  // The main camera's clear colour, seen when it clears to a solid colour.
  Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  // Writes the colours into the render settings and onto the main camera (if
  // there is one now).
  void Apply() const;

 protected:
  // Each time the theme is shown.
  void OnEnable() override;
};
