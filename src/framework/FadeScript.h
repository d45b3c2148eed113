#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Rgba.h"

class UiImage;

namespace StandardAssets {

// The full-screen black overlay every scene change passes through: it fades
// to black before a scene is left and from black after one is entered, and
// swallows the pointer while it fades. One per scene that changes scenes;
// the most recently created one is the active one.
class FadeScript : public Behaviour {
 public:
  // The active overlay: set at creation, taken over by a newer one, empty once
  // the active one is destroyed (an older one still alive does not come back).
  static inline SceneSingleton<FadeScript> fadeScript;

  // Restarts the active overlay in the given direction; the running fade (if any)
  // is abandoned with its callback, and action runs once when the new fade ends.
  // There must be an active overlay with a UiImage: without one the scene is
  // set up wrongly and the process stops with a message that says so.
  static void StartFade(bool fadeToBlack, std::function<void()> action);

  std::function<void()> action;
  Rgba colorFrom;
  Rgba colorTo;
  UiImage* image = nullptr;
  bool animate = false;
  float time = 0.0f;

 protected:
  // Takes the image and fades in from black.
  void Awake() override;
  // Advances the fade in unscaled time, after every Update.
  void LateUpdate() override;

 private:
  void Init(bool fadeToBlack);
  void Finish();
};

}  // namespace StandardAssets
