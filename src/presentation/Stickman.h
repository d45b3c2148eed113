#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class AnimationController;

// Picks a stick-figure character's pose once, before its first frame, on the
// animation controller of its entity. The characters share one controller: a
// driving blend ("drivingBlend", 0 for a driver, 1 for an all-terrain driver)
// on the base layer and a second layer (index 1) for the gangster pose.
class Stickman : public Behaviour {
 public:
  enum class Type : int32_t { driver = 0, driverAtv = 1, gangster = 2 };

  // Set in the template data.
  Type type = Type::driver;

  // driver: layer 1 off, blend 0; driverAtv: layer 1 off, blend 1; gangster:
  // layer 1 on, blend untouched. Any other value changes nothing. Without a
  // controller it does nothing.
  void SetAnimationLayerWeight(Type pose);

 protected:
  // Looks up the controller on the same entity.
  void Awake() override;
  // Applies the type once.
  void Start() override;

 private:
  AnimationController* animator_ = nullptr;
};
