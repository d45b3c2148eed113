#pragma once

#include <string_view>

#include "platform/input/Key.h"
#include "platform/math/Vec2.h"

// The pointer, the keyboard and a game controller's stick as this frame sees them, read by behaviours from
// Update on. The values are latched once per frame, at the input phase, from
// what was fed to the InputSystem since the previous frame; with no InputSystem
// in the engine the pointer rests at the origin and nothing is pressed.
class Input {
 public:
  // Pointer position in pixels, origin bottom-left, y up.
  static Vec2 pointerPosition();
  // Travel of the pointer since the previous frame.
  static Vec2 pointerDelta();
  // The primary button went down / is held / went up in this frame. A press and
  // a release fed within one frame give both GetPointerDown and GetPointerUp;
  // GetPointer tells the state after the last one.
  static bool GetPointerDown();
  static bool GetPointer();
  static bool GetPointerUp();

  // The window lost the keyboard and pointer focus in this frame (another
  // window came to the front, the game was minimised).
  static bool GetFocusLost();

  // A game controller's left stick, sideways: -1 full left .. +1 full right,
  // 0 at rest or inside its dead zone (InputSystem::kStickDeadZone).
  static float stickX();

  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
  // Text typed in this frame, UTF-8, in the order it was fed; Backspace appears
  // as '\b' and Return as '\n' among the characters.
  static std::string_view inputString();
};
