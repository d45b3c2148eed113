/*
 * Collects pointer, key, text and stick events between frames and turns them into per-frame state
 * and pointer dispatch. The feeding calls append to queue_, with typed bytes kept apart in
 * queuedText_. FrameInput then walks the queue for the recorder, for the latched state_ and, once
 * the interface is laid out, for the event system, before it empties both buffers. Pointer
 * position, held button, held keys and stick steering carry over from one frame to the next.
 */
#include "platform/input/InputSystem.h"

#include <cassert>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/ui/InterfaceRoot.h"


namespace {

// Enough for a burst of window events in one frame; more only grows the queue once.
constexpr size_t kQueueReserve = 64;
constexpr size_t kTextReserve = 64;

size_t Index(Key key) { return static_cast<size_t>(key); }
// Keeps None and everything from Count up out of the queue, so Index(key) stays inside the
// Count-sized bitsets that FrameInput sets.
bool IsKey(Key key) { return key != Key::None && key < Key::Count; }

}  // namespace

namespace {

// Each engine's input system.
EngineLocal<InputSystem*> inputOf;

}  // namespace

InputSystem* InputSystem::current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? inputOf.in(*engine) : nullptr;
}

void InputSystem::Attached(Engine& engine) {
  assert(inputOf.in(engine) == nullptr && "An engine has one InputSystem: add it with InputSystem::Install");
  engine_ = &engine;
  inputOf.in(engine) = this;
}

InputSystem::InputSystem() {
  queue_.reserve(kQueueReserve);
  queuedText_.reserve(kTextReserve);
  state_.text.reserve(kTextReserve);
}

InputSystem::~InputSystem() {
  // The slot is cleared only while it holds this object; an instance that was never attached, or
  // is not the registered one, leaves it alone.
  if (engine_ != nullptr && inputOf.in(*engine_) == this) inputOf.in(*engine_) = nullptr;
}

InputSystem& InputSystem::Install(Engine& engine) {
  // Looking first makes repeated calls return the same object and keeps the assert in Attached
  // true.
  if (InputSystem* found = engine.FindSubsystem<InputSystem>()) return *found;
  return engine.AddSubsystem(std::make_unique<InputSystem>());
}

void InputSystem::PointerMoved(Vec2 position) { queue_.push_back({Kind::Move, Key::None, position}); }
void InputSystem::PointerDown(Vec2 position) { queue_.push_back({Kind::Down, Key::None, position}); }
void InputSystem::PointerUp(Vec2 position) { queue_.push_back({Kind::Up, Key::None, position}); }
void InputSystem::ReleasePointer() {
  queue_.push_back({Kind::Release, Key::None, {}});
  // Without this reset StickMoved would compare with the old position and drop a stick fed there
  // again, although the release has set the steering to 0.
  lastStickX_ = 0.0f;  // the release centres the stick
}

void InputSystem::KeyDown(Key key) {
  if (IsKey(key)) queue_.push_back({Kind::KeyDown, key, {}});
}

void InputSystem::KeyUp(Key key) {
  if (IsKey(key)) queue_.push_back({Kind::KeyUp, key, {}});
}

void InputSystem::TextTyped(std::string_view utf8) {
  if (utf8.empty()) return;
  Queued q{Kind::Text, Key::None, {}};
  // Offsets instead of a view: later text in the same frame can reallocate queuedText_.
  q.textBegin = static_cast<uint32_t>(queuedText_.size());
  q.textLength = static_cast<uint32_t>(utf8.size());
  queuedText_.append(utf8);
  queue_.push_back(q);
}

float InputSystem::StickSteering(float x) {
  // Not a number (no controller should report one) rests at the centre.
  if (std::isnan(x)) return 0.0f;
  const float travel = x < 0.0f ? -x : x;
  if (travel <= kStickDeadZone) return 0.0f;
  // For x = -0.6 the travel is 0.6, so (0.6 - 0.2) / 0.8 = 0.5 and the result is -0.5.
  const float steering = travel >= 1.0f ? 1.0f : (travel - kStickDeadZone) / (1.0f - kStickDeadZone);
  return x < 0.0f ? -steering : steering;
}

void InputSystem::StickMoved(float x) {
  // Compares steering, not raw positions: 0.1 after 0 is dropped because both steer 0, and so is
  // 1.2 after 1.0.
  if (StickSteering(x) == StickSteering(lastStickX_)) return;
  lastStickX_ = x;
  Queued q{Kind::Stick, Key::None, {}};
  q.stickX = x;
  queue_.push_back(q);
}

// Replayed entries pass the same key filter and stick comparison as live ones.
void InputSystem::Feed(const Entry& entry) {
  switch (entry.kind) {
    case Kind::Move: PointerMoved(entry.position); break;
    case Kind::Down: PointerDown(entry.position); break;
    case Kind::Up: PointerUp(entry.position); break;
    case Kind::Release: ReleasePointer(); break;
    case Kind::KeyDown: KeyDown(entry.key); break;
    case Kind::KeyUp: KeyUp(entry.key); break;
    case Kind::Text: TextTyped(entry.text); break;
    case Kind::Stick: StickMoved(entry.stickX); break;
  }
}

void InputSystem::FrameInput() {
  // 0. The recording, before anything reacts to the events.
  if (recorder_ != nullptr) {
    const uint64_t frame = engine_ != nullptr ? engine_->clock().frameCount : 0;
    for (const Queued& q : queue_) {
      Entry e{q.kind, q.key, q.position, {}, q.stickX};
      if (q.kind == Kind::Text) e.text = std::string_view(queuedText_).substr(q.textBegin, q.textLength);
      recorder_->Taken(frame, e);
    }
  }


  // 1. Latch this frame's state from the queue, in feeding order.
  state_.down = state_.up = state_.focusLost = false;
  state_.keysDown.reset();
  state_.keysUp.reset();
  state_.text.clear();
  Vec2 start = lastPosition_;
  for (const Queued& q : queue_) {
    switch (q.kind) {
      case Kind::Move:
        lastPosition_ = q.position;
        break;
      case Kind::Down:
        lastPosition_ = q.position;
        // A press and release within one frame leave down and up both true and held false, so a
        // quick tap is still seen.
        if (!lastHeld_) lastHeld_ = state_.down = true;
        break;
      case Kind::Up:
        lastPosition_ = q.position;
        if (lastHeld_) {
          lastHeld_ = false;
          state_.up = true;
        }
        break;
      case Kind::Release:
        state_.focusLost = true;
        state_.stickX = 0.0f;
        if (lastHeld_) {
          lastHeld_ = false;
          state_.up = true;
        }
        break;
      case Kind::KeyDown:
        state_.keysDown.set(Index(q.key));
        state_.keysHeld.set(Index(q.key));
        // Backspace and Return join the text as control characters, in order with the typed text
        // around them, so a reader can apply the edits in sequence.
        if (q.key == Key::Backspace) state_.text.push_back('\b');
        if (q.key == Key::Return) state_.text.push_back('\n');
        break;
      case Kind::KeyUp:
        // A key that was not held, such as one pressed before the app began feeding, reports no
        // release.
        if (state_.keysHeld.test(Index(q.key))) state_.keysUp.set(Index(q.key));
        state_.keysHeld.reset(Index(q.key));
        break;
      case Kind::Text:
        state_.text.append(queuedText_, q.textBegin, q.textLength);
        break;
      case Kind::Stick:
        state_.stickX = StickSteering(q.stickX);
        break;
    }
  }
  state_.position = lastPosition_;
  // Net travel over the frame: x going 10, 30, 20 gives a delta of 10.
  state_.delta = lastPosition_ - start;
  state_.held = lastHeld_;

  // 2. Rectangles as the interface stands after last frame's updates.
  InterfaceRoot::LayoutAll();

  // 3. Pointer events, in feeding order; moves between transitions collapse
  // into one drag step at the position of the next transition.
  bool held = events_.isPressed();
  for (const Queued& q : queue_) {
    switch (q.kind) {
      case Kind::Down:
        if (!held) {
          // Move entries are skipped in this loop, so the pointer is brought to the press position
          // here first.
          events_.Move(q.position);
          events_.Press(q.position);
          held = true;
        }
        break;
      case Kind::Up:
        if (held) {
          events_.Release(q.position, false);
          held = false;
        }
        break;
      case Kind::Release:
        if (held) {
          events_.Release(events_.lastPosition_, true);
          held = false;
        }
        break;
      default:
        break;
    }
  }
  // Delivers the moves after the last transition, and runs even when the queue is empty.
  events_.Move(lastPosition_);

  // Both go together, since text entries index into queuedText_.
  queue_.clear();
  queuedText_.clear();
}
