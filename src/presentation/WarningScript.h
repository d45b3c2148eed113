#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"

// Flashes the warning picture: after a delay it shows the image for a while
// and hides it again. The stage director asks for it at the start of every
// stage. A warning asked for while one is pending or showing is ignored.
class WarningScript : public Behaviour {
 public:
  static inline SceneSingleton<WarningScript> scr;

  // The warning picture, inactive when idle.
  Entity* image = nullptr;

  // Both in seconds of game time.
  void Play(float showTime, float delay);
  bool playing() const { return playing_; }

 protected:
  void Awake() override { scr.Set(*this); }
  // Switching the entity off ends a pending or showing warning (its routine
  // stops with it): the picture is hidden and the next Play is heard again.
  void OnDisable() override;

 private:
  Routine PlayRoutine(float showTime, float delay);
  bool playing_ = false;
};
