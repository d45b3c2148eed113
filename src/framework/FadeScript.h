#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Rgba.h"

class UiImage;

namespace StandardAssets {

// The full-screen black overlay every scene change passes through: it fades
// to black before a scene is left and from black after one is entered, and
// swallows the pointer while it fades. One per scene that changes scenes.
class FadeScript : public Behaviour {
 public:
  static inline SceneSingleton<FadeScript> fadeScript;

  // Restarts the active overlay in the given direction; the running fade (if any)
  // is abandoned with its callback, and action runs once when the new fade ends.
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
