#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

// Something an interface element draws: the base of UiImage and TextLabel. It
// draws over its UiRect while it is enabled and its entity is active.
class UiGraphic : public Behaviour {
 public:
  enum class Kind { Image, Text };

  ~UiGraphic() override;

  Rgba color = Rgba::white();
  // Takes the pointer: the topmost pointer target under the pointer receives the
  // pointer events and blocks everything under it. Drawn or not, transparent or
  // not: a fully transparent target still blocks.
  bool pointerTarget = true;

  Kind kind() const { return kind_; }

 protected:
  explicit UiGraphic(Kind kind);

 private:
  Kind kind_;
};
