#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"

class Entity;
struct Template;

// A row of copies of one template under a parent: copy i sits at
// start + i × step + offsets[i mod offsets.size()] (the offsets give a row its
// rhythm, such as trees set back by turns); with mirrorX each copy also gets a
// twin on the other side of x = 0. Road stripes, tree lines and fences are rows.
struct RowRecipe {
  const Template* copy = nullptr;
  int count = 0;
  Vec3 start;
  Vec3 step;
  std::vector<Vec3> offsets;
  bool mirrorX = false;

  // Copies of the template one build of the row makes.
  uint64_t copies() const { return static_cast<uint64_t>(count > 0 ? count : 0) * (mirrorX ? 2 : 1); }

  static void Build(Entity& parent, const RowRecipe& row);
};
