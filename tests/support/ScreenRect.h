#pragma once

#include <optional>

#include "platform/core/Entity.h"
#include "platform/math/Rect.h"
#include "platform/ui/InterfaceRoot.h"

namespace test {

// Where an interface element was drawn on screen at the last layout; none
// while it is not drawn (or there is no such element).
inline std::optional<Rect> ScreenRectOf(const Entity* e) {
  if (e == nullptr) return std::nullopt;
  for (InterfaceRoot* root : InterfaceRoot::roots())
    for (const auto& item : root->items())
      if (item.node == &e->node()) return item.screenRect;
  return std::nullopt;
}

}  // namespace test
