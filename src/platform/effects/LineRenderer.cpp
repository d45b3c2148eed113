#include "platform/effects/LineRenderer.h"

#include <algorithm>
#include <cassert>

void LineRenderer::SetPoint(int index, Vec3 point) {
  assert(index >= 0 && index < pointCount() && "LineRenderer::SetPoint: set the point count first (SetPointCount)");
  if (index < 0 || index >= pointCount()) return;
  points_[static_cast<size_t>(index)] = point;
}

namespace {

std::vector<LineRenderer*>& EnabledLines() {
  static std::vector<LineRenderer*> lines;
  return lines;
}

}  // namespace

const std::vector<LineRenderer*>& LineRenderer::all() { return EnabledLines(); }
void LineRenderer::OnEnable() { EnabledLines().push_back(this); }
void LineRenderer::OnDisable() { std::erase(EnabledLines(), this); }
