#pragma once

#include <cstdint>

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
  bool playing() const { return phase_ != Phase::Idle; }

 protected:
  void Awake() override { scr.Set(*this); }
  // Shows the picture once the delay has run out, hides it once it has been up
  // for its time; never both steps in one frame. A plain timer rather than a
  // routine: a warning every stage costs nothing.
  void Update() override;
  // Switching the entity off ends a pending or showing warning: the picture is
  // hidden and the next Play is heard again.
  void OnDisable() override;

 private:
  enum class Phase : uint8_t { Idle, Pending, Showing };
  Phase phase_ = Phase::Idle;
  double nextAt_ = 0.0;      // game time of the next step
  float showTime_ = 0.0f;
  uint64_t stepFrame_ = 0;   // the frame of the last step
};
