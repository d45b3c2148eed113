#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mat4.h"

namespace {

std::vector<MeshRenderer*>& Enabled() {
  static std::vector<MeshRenderer*> list;
  return list;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Enabled(); }

void MeshRenderer::OnEnable() {
  Enabled().push_back(this);
  // Templates attach their flash before anything wakes, so the tree is complete here.
  hitFlash_ = entity().GetInParent<HitFlash>();
}

void MeshRenderer::OnDisable() { std::erase(Enabled(), this); }

Mat4 MeshRenderer::worldMatrix() const {
  const Node& n = node();
  return Mat4::TRS(n.position(), n.rotation(), n.lossyScale()) * Mat4::TRS(localOffset, localRotation, localScale);
}
