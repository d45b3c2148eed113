#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Key.h"
#include "platform/math/Vec2.h"

class Engine;

// The engine's input: a queue that the app (from its window events), the tests
// and the autopilot feed between frames, and the per-frame state that Input
// reads. At the input phase of each frame (FrameInput) it latches what was
// queued since the previous frame, lays out the interface roots and lets the
// event system dispatch the pointer events in the order they were fed.
//
// One primary pointer: a mouse's left button or the first finger. A second
// PointerDown while the button is held, or a PointerUp while it is up, is
// ignored.
class InputSystem final : public Subsystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The engine's input system, added on first use.
  static InputSystem& Install(Engine& engine);
  // The current engine's (see Engine::Current), or nullptr.
  static InputSystem* current();

  void Attached(Engine& engine) override;

  // Feeding. Each call queues one event for the next input phase.
  void PointerMoved(Vec2 position);
  void PointerDown(Vec2 position);
  void PointerUp(Vec2 position);
  // Focus lost: a held button is let go where the pointer is. Handlers hear
  // OnPointerUp and OnEndDrag, but no click and no drop.
  void ReleasePointer();
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TextTyped(std::string_view utf8);
  // A game controller's left stick moved sideways to x (-1 full left, +1 full
  // right; beyond is taken as the edge). The stick stays where it was last fed
  // until it is fed again or the window loses the focus. A move that leaves
  // the steering as it was (the stick trembling inside its dead zone) is not
  // queued, so a resting stick adds nothing to a recording.
  void StickMoved(float x);

  // How far the stick travels from the centre before it steers: a stick at rest
  // rarely reads exactly 0. Past it the travel is stretched back to 0..1, so
  // steering grows smoothly from the edge of the dead zone to the stop.
  static constexpr float kStickDeadZone = 0.2f;
  // The steering a stick fed at x gives: 0 inside the dead zone, ±1 at the stops.
  static float StickSteering(float x);

  // One queued event as the input phase takes it: what a recording keeps and
  // a replay feeds back.
  enum class Kind : uint8_t { Move, Down, Up, Release, KeyDown, KeyUp, Text, Stick };
  struct Entry {
    Kind kind = Kind::Move;
    Key key = Key::None;     // KeyDown, KeyUp
    Vec2 position;           // Move, Down, Up
    std::string_view text;   // Text; valid during the call only
    float stickX = 0.0f;     // Stick: as fed, before the dead zone
  };
  // Hears every event in the order the input phase takes it, with the engine's
  // frame number (Engine::clock().frameCount) of that phase.
  class Recorder {
   public:
    virtual ~Recorder() = default;
    virtual void Taken(uint64_t frame, const Entry& entry) = 0;
  };
  // nullptr stops recording. The recorder must outlive its use here.
  void SetRecorder(Recorder* recorder) { recorder_ = recorder; }
  // Queues the entry through the feeding call of its kind.
  void Feed(const Entry& entry);

  EventSystem& events() { return events_; }
  const EventSystem& events() const { return events_; }

  // This frame's state, as Input reports it.
  struct FrameState {
    Vec2 position;
    Vec2 delta;
    bool down = false;
    bool held = false;
    bool up = false;
    bool focusLost = false;  // the window lost the focus (a release was fed)
    std::bitset<static_cast<size_t>(Key::Count)> keysDown;
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld;
    std::bitset<static_cast<size_t>(Key::Count)> keysUp;
    std::string text;
    float stickX = 0.0f;  // the left stick's steering, -1..1, 0 inside the dead zone
  };
  const FrameState& state() const { return state_; }

  void FrameInput() override;

 private:
  struct Queued {
    Kind kind;
    Key key = Key::None;
    Vec2 position;
    uint32_t textBegin = 0;  // into queuedText_
    uint32_t textLength = 0;
    float stickX = 0.0f;
  };

  Engine* engine_ = nullptr;
  Recorder* recorder_ = nullptr;

  std::vector<Queued> queue_;
  std::string queuedText_;
  FrameState state_;
  // The pointer as the queue has left it: the next frame starts from here.
  Vec2 lastPosition_;
  bool lastHeld_ = false;
  // The stick as the queue has left it, to drop moves that change nothing.
  float lastStickX_ = 0.0f;
  EventSystem events_;
};
