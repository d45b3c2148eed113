#pragma once

#include "platform/core/Behaviour.h"

class UiImage;

namespace Vantor::HealthSystem {

// A two-layer health bar: the front bar jumps to the new fraction, the trailing
// bar behind it drains toward it at one full bar per second of game time.
class HealthBar : public Behaviour {
 public:
  UiImage* fillBar1 = nullptr;  // front: the health fraction at once
  UiImage* fillBar2 = nullptr;  // trailing: follows the front at a limited speed

  void UpdateFillBar(float percent);

 protected:
  // Moves the trailing bar toward the front one.
  void Update() override;
};

}  // namespace Vantor::HealthSystem
