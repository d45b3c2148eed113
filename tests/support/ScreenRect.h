#pragma once

#include <algorithm>
#include <optional>

#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/math/Rect.h"
#include "platform/ui/InterfaceRoot.h"

namespace test {

// Where an interface element was drawn on screen at the last layout: the
// bounding rectangle of what is drawn of it and of the elements below it (a
// counter is its labels); none while nothing of it is drawn (or there is no
// such element).
inline std::optional<Rect> ScreenRectOf(const Entity* e) {
  if (e == nullptr) return std::nullopt;
  auto below = [&](const Node* n) {
    for (; n != nullptr; n = n->parent())
      if (n == &e->node()) return true;
    return false;
  };
  std::optional<Rect> box;
  for (InterfaceRoot* root : InterfaceRoot::roots())
    for (const auto& item : root->items()) {
      if (!below(item.node)) continue;
      const Rect& r = item.screenRect;
      if (!box) {
        box = r;
        continue;
      }
      const float x = std::min(box->x, r.x), y = std::min(box->y, r.y);
      box = Rect(x, y, std::max(box->xMax(), r.xMax()) - x, std::max(box->yMax(), r.yMax()) - y);
    }
  return box;
}

}  // namespace test
