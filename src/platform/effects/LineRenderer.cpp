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

// Made with room to spare (a few beams at once), so that showing a pooled
// entity in the middle of a run never grows it.
std::vector<LineRenderer*>& EnabledIn(const Behaviour& b) {
  std::vector<LineRenderer*>& list = enabledLines.in(b.entity().engine());
  if (list.capacity() == 0) list.reserve(32);
  return list;
}

}  // namespace

const std::vector<LineRenderer*>& LineRenderer::all() { return enabledLines.value(); }
void LineRenderer::OnEnable() { EnabledIn(*this).push_back(this); }
void LineRenderer::OnDisable() { std::erase(EnabledIn(*this), this); }
