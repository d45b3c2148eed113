#pragma once

#include <cstdint>

#include "platform/core/Subsystem.h"

// Haptic feedback. On a phone this would be the vibration motor; here it is the
// rumble of an attached game controller, and nothing when there is none (the
// headless runs and the tests). The controller layer is started on the first
// Play, without a window; if it cannot start, one warning is logged and Play
// does nothing from then on.
//
// The player may switch haptics off (SetOn): Play then does nothing at all.
//
// Owned by the app as an engine subsystem, found with
// Engine::FindSubsystem<Haptics>(); Rumble is virtual for recording fakes.
class Haptics : public Subsystem {
 public:
  enum class Type { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

  // One rumble: motor strengths in 0..1 (low-frequency, high-frequency) and its length.
  struct Pattern {
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    uint32_t durationMs = 0;
  };
  static Pattern PatternOf(Type type);

  Haptics() = default;
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // Plays the pattern of type once, while haptics are on. True when a
  // controller rumbled.
  bool Play(Type type);

  // The player's switch; haptics start on.
  void SetOn(bool on) { on_ = on; }
  bool on() const { return on_; }

  // True once the controller layer failed to start (logged once).
  bool unavailable() const { return unavailable_; }

 protected:
  // The rumble itself, asked for only while haptics are on.
  virtual bool Rumble(Type type);

 private:
  bool EnsureStarted();
  bool EnsureController();

  void* controller_ = nullptr;  // the open SDL game controller, if any
  bool started_ = false;
  bool unavailable_ = false;
  bool on_ = true;
};
