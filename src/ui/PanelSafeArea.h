#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rect.h"

class UiRect;

// Keeps a panel's children inside the screen's safe area (clear of notches and
// rounded corners): the panel's anchors span exactly the safe area. Applied at
// start-up; later changes of the safe area are not followed.
class PanelSafeArea : public Behaviour {
 public:
  // The panel's rectangle, on the same entity.
  UiRect* Panel = nullptr;
  // The safe area last applied, in pixels.
  Rect LastSafeArea;

 protected:
  void Awake() override { Init(); }
  void Start() override { Init(); }
  // Switches itself off after applying the area once more.
  void Update() override;

 private:
  void Init();
  void Refresh();
  bool warned_ = false;
};
