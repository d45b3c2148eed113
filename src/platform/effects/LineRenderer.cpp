#include "platform/effects/LineRenderer.h"

#include <cassert>

void LineRenderer::SetPoint(int index, Vec3 point) {
  assert(index >= 0 && index < pointCount() && "LineRenderer::SetPoint: set the point count first (SetPointCount)");
  if (index < 0 || index >= pointCount()) return;
  points_[static_cast<size_t>(index)] = point;
}
