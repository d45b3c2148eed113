#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

// A drop shadow: the graphic drawn once more behind itself, offset by
// effectDistance (interface units, y up), in effectColor; the colour's alpha is
// multiplied by the groups above, like the graphic's. On while the behaviour is
// enabled.
class UiShadow : public Behaviour {
 public:
  UiShadow();
  ~UiShadow() override;

  Vec2 effectDistance{1.0f, -1.0f};
  Rgba effectColor{0.0f, 0.0f, 0.0f, 0.5f};
};
