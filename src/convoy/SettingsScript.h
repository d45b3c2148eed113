#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EngineLocal.h"

// The screen scale of the pointer deltas and their sensitivity, shared by the
// whole app run. The deltas are measured against a 720 x 1280 reference screen,
// so a finger travel of one screen width gives the same delta (720 x sens) on
// any screen. The factors are computed by the first instance of the app run,
// from the screen size at that moment, whatever scene makes it.
class SettingsScript : public Behaviour {
 public:
  static constexpr float kReferenceWidth = 720.0f;
  static constexpr float kReferenceHeight = 1280.0f;

  // The last created instance, or none.
  static SettingsScript* instance() { return shared->instance; }
  // World units per reference pixel.
  static float& sens() { return shared->sens; }
  // Reference pixels per screen pixel; 0 until the first instance computed them.
  static float& mulX() { return shared->mulX; }
  static float& mulY() { return shared->mulY; }
  // The factors have been computed in this app run.
  static bool& once() { return shared->once; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // One set per engine, which is one per app run.
  struct Shared {
    SettingsScript* instance = nullptr;
    float sens = 0.01f;
    float mulX = 0.0f;
    float mulY = 0.0f;
    bool once = false;
  };
  static inline EngineLocal<Shared> shared;
};
