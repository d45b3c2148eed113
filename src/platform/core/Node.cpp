/*
 * Keeps each node's local pose as the source of truth and derives the world pose from it lazily.
 * Setters write local values and call MarkDirty; world readers go through UpdateWorld, which
 * refreshes ancestors first. World setters convert into the parent's space and then use the local
 * setters. SetParent also tells the entity, so that its scene and active state follow.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Entity.h"

namespace {

// A zero scale axis cannot be inverted, so it yields 0 instead of infinity or NaN.
Vec3 SafeDivide(Vec3 v, Vec3 s) {
  return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}

}  // namespace

void Node::MarkDirty() {
  // Already-dirty subtrees can be skipped only if their versions are bumped too;
  // the walk is cheap, so every descendant is visited.
  dirty_ = true;
  ++poseVersion_;
  for (Node* c : children_) c->MarkDirty();
}

void Node::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_ == nullptr) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    // The parent must be current before its cached values are read. With an unrotated parent at x
    // 10 and scale 2, local x 3 gives world x 16.
    parent_->UpdateWorld();
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
  }
  dirty_ = false;
}

Vec3 Node::position() const { UpdateWorld(); return worldPosition_; }
Quat Node::rotation() const { UpdateWorld(); return worldRotation_; }
Vec3 Node::lossyScale() const { UpdateWorld(); return worldScale_; }

void Node::SetLocalPosition(Vec3 p) { localPosition_ = p; MarkDirty(); }
void Node::SetLocalRotation(Quat r) { localRotation_ = r.normalized(); MarkDirty(); }
void Node::SetLocalScale(Vec3 s) { localScale_ = s; MarkDirty(); }
void Node::SetLocalPose(Vec3 p, Quat r) {
  localPosition_ = p;
  localRotation_ = r.normalized();
  MarkDirty();
}

void Node::SetPosition(Vec3 p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(parent_->InverseTransformPoint(p));
}

void Node::SetRotation(Quat r) {
  if (parent_ == nullptr) {
    SetLocalRotation(r);
    return;
  }
  SetLocalRotation(parent_->rotation().inverse() * r);
}

void Node::SetPositionAndRotation(Vec3 p, Quat r) {
  if (parent_ == nullptr) {
    SetLocalPose(p, r);
    return;
  }
  SetLocalPose(parent_->InverseTransformPoint(p), parent_->rotation().inverse() * r);
}

Vec3 Node::TransformPoint(Vec3 local) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, local);
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  UpdateWorld();
  // Undoes TransformPoint in reverse order: translation, rotation, then scale. For that same
  // parent, world x 16 gives (16 - 10) / 2 = 3.
  return SafeDivide(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

void Node::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 d = worldTarget - position();
  // Closer than about 0.00001 units there is no usable direction, so the rotation is left alone.
  if (d.sqrMagnitude() < 9.9999994e-11f) return;
  SetRotation(Quat::LookRotation(d, worldUp));
}

void Node::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert((parent == nullptr || !parent->IsChildOf(*this)) && "SetParent: a node cannot become its own descendant");
  // Refuses a cycle even where assert is compiled out; UpdateWorld and MarkDirty would otherwise
  // recurse without end. IsChildOf counts the node itself, so self-parenting is refused too.
  if (parent != nullptr && parent->IsChildOf(*this)) return;
  // The world pose is read before detaching, while the old parent can still be used to compute it.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_ == nullptr) {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    } else {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = (parent_->rotation().inverse() * wr).normalized();
      localScale_ = SafeDivide(ws, parent_->lossyScale());
    }
  }
  MarkDirty();
  // Runs last because the entity reads the new parent to refresh its scene and active state.
  entity_->OnParentChanged();
}

int Node::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Node::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The node is already out of the list, so the clamp allows the end position. Among three
  // siblings, index 5 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n;
}

bool Node::IsChildOf(const Node& other) const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (n == &other) return true;
  return false;
}
