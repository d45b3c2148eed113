#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

class PhysicsBody;
struct ColliderProxy;

// A collision volume on its entity's node: a box, a sphere or a capsule placed
// in the node's local space and scaled by the node's world (lossy) scale. It is
// on its entity's layer, read at every query, so a layer change counts at once.
//
// A solid collider on an entity that has a live PhysicsBody is part of that
// body's shape; otherwise it is a fixed volume that follows its node. A trigger
// never takes part in the simulation: bodies pass through it, and after each
// physics step the behaviours of both entities hear OnTriggerEnter when another
// collider starts to overlap it.
//
// Hooks: OnEnable puts the collider into the PhysicsWorld and OnDisable takes it
// out again, so colliders of inactive entities and disabled colliders are never
// found by queries and leave the trigger tracking at once. Add the PhysicsWorld
// to the engine before enabling colliders: one enabled without a world stays out.
class Collider : public Behaviour {
 public:
  enum class Shape { Box, Sphere, Capsule };
  enum class Axis { X, Y, Z };

  // Shape descriptions for construction: entity.Add<Collider>(Collider::Sphere{{}, 0.5f}).
  struct Box {
    Vec3 center;
    Vec3 size = Vec3::one();
  };
  struct Sphere {
    Vec3 center;
    float radius = 0.5f;
  };
  // height is the full length along the axis, caps included (at least 2 × radius).
  struct Capsule {
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    Axis axis = Axis::Y;
  };

  Collider();  // a unit box at the node's origin
  explicit Collider(Box box, bool isTrigger = false);
  explicit Collider(Sphere sphere, bool isTrigger = false);
  explicit Collider(Capsule capsule, bool isTrigger = false);
  ~Collider() override;

  // Changing the shape or the trigger flag of a live collider rebuilds it in the
  // world (set-up work, not meant for every frame). Negative sizes log one line
  // and use their absolute value.
  Collider& SetBox(Vec3 center, Vec3 size);
  Collider& SetSphere(Vec3 center, float radius);
  Collider& SetCapsule(Vec3 center, float radius, float height, Axis axis = Axis::Y);
  Collider& SetTrigger(bool isTrigger);

  Shape shape() const { return shape_; }
  Vec3 center() const { return center_; }
  Vec3 size() const { return size_; }        // Box
  float radius() const { return radius_; }   // Sphere, Capsule
  float height() const { return height_; }   // Capsule
  Axis axis() const { return axis_; }        // Capsule
  bool isTrigger() const { return isTrigger_; }

  // The live body whose shape this collider is part of, or none.
  PhysicsBody* attachedBody() const { return attachedBody_; }
  // Creation order over the engine's colliders; trigger enters are dispatched in it.
  uint32_t serial() const { return serial_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;

  void Rebuild();

  Shape shape_ = Shape::Box;
  Vec3 center_;
  Vec3 size_ = Vec3::one();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis axis_ = Axis::Y;
  bool isTrigger_ = false;
  uint32_t serial_;
  ColliderProxy* proxy_ = nullptr;  // the world's record, from its tree's build (or first enable) to destruction
  PhysicsBody* attachedBody_ = nullptr;  // kept by the world
};
