#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class Entity;

// The spatial transform of one entity: local position, rotation and scale under a
// parent. The world pose is derived on demand and cached; changing a node marks
// it and every descendant dirty. A node belongs to its entity and lives as long.
class Node {
 public:
  explicit Node(Entity& owner) : entity_(&owner) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Entity& entity() const { return *entity_; }

  // Hierarchy. worldPositionStays keeps the world pose when re-parenting.
  Node* parent() const { return parent_; }
  void SetParent(Node* parent, bool worldPositionStays = true);
  const std::vector<Node*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Node* root();
  bool IsChildOf(const Node& other) const;

  // Local pose.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
  void SetLocalPose(Vec3 p, Quat r);

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  void SetPositionAndRotation(Vec3 p, Quat r);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 right() const { return rotation() * Vec3::right(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

  // Counts world-pose changes of this node; physics syncs only what moved.
  uint32_t poseVersion() const { return poseVersion_; }

 private:
  friend class Entity;
  friend class Engine;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  Entity* entity_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  uint32_t poseVersion_ = 0;

  mutable bool dirty_ = true;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
};
