#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"
#include "platform/core/Entity.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mat4.h"

namespace {

// The enabled renderers of each engine.
EngineLocal<std::vector<MeshRenderer*>> enabledRenderers;

std::vector<MeshRenderer*>& EnabledIn(const Behaviour& b) { return enabledRenderers.in(b.entity().engine()); }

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
