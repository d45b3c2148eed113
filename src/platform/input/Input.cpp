/*
 * Answers each query from the current InputSystem's frame state and keeps no input of its own,
 * only an idle state to fall back on.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace {

const InputSystem::FrameState& State() {
  // Static because the function returns a reference, which must outlive the call.
  static const InputSystem::FrameState idle;
  const InputSystem* input = InputSystem::current();
  return input != nullptr ? input->state() : idle;
}

bool Test(const std::bitset<static_cast<size_t>(Key::Count)>& keys, Key key) {
  // The range check must come first: bitset::test throws for an index past its size.
  return key < Key::Count && keys.test(static_cast<size_t>(key));
}

}  // namespace

Vec2 Input::pointerPosition() { return State().position; }
Vec2 Input::pointerDelta() { return State().delta; }
bool Input::GetPointerDown() { return State().down; }
bool Input::GetPointer() { return State().held; }
bool Input::GetPointerUp() { return State().up; }
bool Input::GetFocusLost() { return State().focusLost; }
float Input::stickX() { return State().stickX; }
bool Input::GetKeyDown(Key key) { return Test(State().keysDown, key); }
bool Input::GetKey(Key key) { return Test(State().keysHeld, key); }
bool Input::GetKeyUp(Key key) { return Test(State().keysUp, key); }
std::string_view Input::inputString() { return State().text; }
