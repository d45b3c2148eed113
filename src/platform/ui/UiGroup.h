#pragma once

#include "platform/core/Behaviour.h"

// Settings for an element and everything below it, while enabled.
class UiGroup : public Behaviour {
 public:
  UiGroup();
  ~UiGroup() override;

  // Multiplies the alpha of every graphic below (nested groups multiply),
  // clamped to 0..1. It does not change what takes the pointer.
  float alpha = 1.0f;
  // False: the elements below still take and block the pointer, but no handler
  // below hears the events (a panel that is shown but not usable).
  bool interactable = true;
  // False: the elements below are not pointer targets; the pointer passes
  // through to what lies under them.
  bool blocksPointer = true;
};
