#pragma once

#include <cstdint>

// The keys the game and its tools react to. The app maps its window system's
// key codes onto these; anything else is not fed.
enum class Key : uint8_t {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Delete,
  Minus,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  LeftControl,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A, B, C, D, E, F, G, H, I, J, K, L, M,
  N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count  // number of keys; not a key
};
