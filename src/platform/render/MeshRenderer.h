#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

class HitFlash;
struct Mat4;

// Draws one procedural primitive on its entity, flat-shaded in one colour. The
// primitive sits at localOffset from the node, turned by localRotation and
// sized by localScale (in the node's space), so one entity can carry a body and
// a wheel as two renderers on child entities or as offsets on one.
//
// Primitives at scale 1 fill the unit cube around the origin (-0.5..0.5):
//   Box       the cube itself;
//   Cylinder  diameter 1 along y, height 1;
//   Cone      base of diameter 1 at y = -0.5, apex at y = +0.5;
//   Sphere    diameter 1;
//   Capsule   diameter 0.5 along y, height 1 with its rounded ends;
//   Plane     1 x 1 in x and z at y = 0, seen from above only;
//   Wedge     a ramp: full height at z = -0.5 sloping down to the floor at z = +0.5.
//
// Drawn while enabled, visible and on an active entity, by every camera whose
// culling mask holds the entity's layer. A colour with alpha below 1 is drawn
// blended after the opaque ones. The nearest HitFlash on the entity or a parent
// (found when the renderer is enabled) tints it while it flashes.
class MeshRenderer : public Behaviour {
 public:
  enum class Primitive { Box, Cylinder, Cone, Sphere, Capsule, Plane, Wedge };
  static constexpr int kPrimitiveCount = 7;

  MeshRenderer() = default;
  explicit MeshRenderer(Primitive kind, Rgba colour = Rgba::white()) : primitive(kind), color(colour) {}

  Primitive primitive = Primitive::Box;
  Rgba color = Rgba::white();
  Vec3 localOffset;
  Quat localRotation;
  Vec3 localScale = Vec3::one();
  bool visible = true;

  // The primitive's model matrix: the node's world pose and scale, then the local offset.
  Mat4 worldMatrix() const;
  // The flash on this entity or its nearest parent that has one, if still alive.
  const HitFlash* hitFlash() const { return hitFlash_.get(); }

  // Every enabled renderer on an active entity of the current engine, in enable order.
  static const std::vector<MeshRenderer*>& all();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Weak<HitFlash> hitFlash_;
};
