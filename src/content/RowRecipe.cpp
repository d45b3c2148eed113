/*
 * Places a row's copies under a parent entity, working out each position from the copy's index in
 * the parent's local space.
 */
#include "content/RowRecipe.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"

void RowRecipe::Build(Entity& parent, const RowRecipe& row) {
  if (row.copy == nullptr) return;  // reported when the file was read
  Engine& engine = parent.engine();
  for (int i = 0; i < row.count; ++i) {
    Vec3 at = row.start + row.step * static_cast<float>(i);
    // The check keeps the modulo from dividing by zero; with two offsets, copy 3 takes offsets[1].
    if (!row.offsets.empty()) at = at + row.offsets[static_cast<size_t>(i) % row.offsets.size()];
    engine.Instantiate(*row.copy, &parent.node()).node().SetLocalPosition(at);
    if (row.mirrorX) engine.Instantiate(*row.copy, &parent.node()).node().SetLocalPosition({-at.x, at.y, at.z});
  }
}
