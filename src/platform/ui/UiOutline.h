#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

// An outline: the graphic drawn four times behind itself, offset by
// effectDistance towards each diagonal (interface units, y up), in effectColor;
// the colour's alpha is multiplied by the groups above, like the graphic's. On
// while the behaviour is enabled.
class UiOutline : public Behaviour {
 public:
  UiOutline();
  ~UiOutline() override;

  Vec2 effectDistance{1.0f, -1.0f};
  Rgba effectColor{0.0f, 0.0f, 0.0f, 0.5f};
};
