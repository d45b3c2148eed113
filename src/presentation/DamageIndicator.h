#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

class DamageTextScript;
class Node;
struct Template;

// The scene's pool of floating numbers: each hit and heal shows a short text
// that rises, grows and shrinks along two curves, drifts sideways and vanishes.
class DamageIndicator : public Behaviour {
 public:
  enum class ColorType : int32_t { White = 0, Red = 1, Orange = 2, Yellow = 3, Green = 4, Blue = 5, Purple = 6 };
  struct ColorClass {
    std::string n;  // a label for whoever edits the table
    ColorType colorType = ColorType::White;
    Rgba color;
  };

  static inline SceneSingleton<DamageIndicator> scr;

  uint32_t count = 10;  // size of the pool
  const Template* prefText = nullptr;
  float speed = 1.0f;  // curve seconds per second
  KeyCurve moveCurve;
  KeyCurve scaleCurve;
  std::vector<DamageTextScript*> damageTexts;  // the pool, made before the first frame
  int32_t index = 0;  // shows so far; the slot used is index modulo count
  std::vector<ColorClass> colors;

  // A text at a fixed point (a world point when the pool is drawn in the world,
  // a screen point in pixels when it is drawn over the screen).
  void Show(Vec3 position, std::string_view txt, ColorType color);
  // A text that follows the node.
  void Show(Node& followNode, std::string_view txt, ColorType color);
};
