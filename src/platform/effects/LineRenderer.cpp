#include "platform/effects/LineRenderer.h"

#include <algorithm>
#include <cassert>

#include "platform/core/EngineLocal.h"
#include "platform/core/Entity.h"

void LineRenderer::SetPoint(int index, Vec3 point) {
  assert(index >= 0 && index < pointCount() && "LineRenderer::SetPoint: set the point count first (SetPointCount)");
  if (index < 0 || index >= pointCount()) return;
  points_[static_cast<size_t>(index)] = point;
}

namespace {

// The enabled lines of each engine.
EngineLocal<std::vector<LineRenderer*>> enabledLines;

std::vector<LineRenderer*>& EnabledIn(const Behaviour& b) { return enabledLines.in(b.entity().engine()); }

}  // namespace

const std::vector<LineRenderer*>& LineRenderer::all() { return enabledLines.value(); }
void LineRenderer::OnEnable() { EnabledIn(*this).push_back(this); }
void LineRenderer::OnDisable() { std::erase(EnabledIn(*this), this); }
