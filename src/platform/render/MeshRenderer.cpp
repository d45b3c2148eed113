#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"
#include "platform/core/Entity.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mat4.h"

namespace {

// The enabled renderers of each engine.
EngineLocal<std::vector<MeshRenderer*>> enabledRenderers;

// Made with room to spare (a level shows about 400 at once), so that showing a pooled
// entity in the middle of a run never grows it.
std::vector<MeshRenderer*>& EnabledIn(const Behaviour& b) {
  std::vector<MeshRenderer*>& list = enabledRenderers.in(b.entity().engine());
  if (list.capacity() == 0) list.reserve(1024);
  return list;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return enabledRenderers.value(); }

void MeshRenderer::OnEnable() {
  EnabledIn(*this).push_back(this);
  // Templates attach their flash before anything wakes, so the tree is complete here.
  hitFlash_ = entity().GetInParent<HitFlash>();
}

void MeshRenderer::OnDisable() { std::erase(EnabledIn(*this), this); }

Mat4 MeshRenderer::worldMatrix() const {
  const Node& n = node();
  return Mat4::TRS(n.position(), n.rotation(), n.lossyScale()) * Mat4::TRS(localOffset, localRotation, localScale);
}
