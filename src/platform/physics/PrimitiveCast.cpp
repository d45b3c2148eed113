#include "platform/physics/PrimitiveCast.h"

#include <btBulletCollisionCommon.h>

#include <type_traits>
#include <utility>

static_assert(std::is_same_v<btScalar, float>, "the casts take Bullet's scalars as floats");

namespace {

// Every collider primitive is a core grown by its margin, as Bullet builds it:
// a box shrunk by its margin, a point (a sphere's radius is its margin), a
// segment (a capsule's radius is its margin). A ray, or a sphere swept along
// one, first touches a collider where the moving point comes within `reach` of
// the core: the core's margin plus the swept sphere's radius. Bullet's convex
// casts (GJK, with its set-up per candidate) find that surface to within a
// millimetre; the functions below find it exactly, in the collider's own frame,
// at a small part of the cost. `d` is a unit direction and a hit lies within
// maxT; a point that starts within reach finds nothing.

struct Core {
  enum class Kind { Box, Point, Segment } kind = Kind::Point;
  btVector3 half{0, 0, 0};  // box
  int axis = 1;              // segment: along this axis, from -halfLength to +halfLength
  btScalar halfLength = 0;
  btScalar margin = 0;
};

// The core of a collider's primitive; false for any other shape.
bool CoreOf(const btCollisionShape& shape, Core& core) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      core.kind = Core::Kind::Box;
      core.half = box.getHalfExtentsWithoutMargin();
      core.margin = box.getMargin();
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      core.kind = Core::Kind::Point;
      core.margin = static_cast<const btSphereShape&>(shape).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      core.kind = Core::Kind::Segment;
      core.axis = capsule.getUpAxis();
      core.halfLength = capsule.getHalfHeight();
      core.margin = capsule.getRadius();
      return true;
    }
    default:
      return false;  // colliders are made of the three primitives only
  }
}

// The point of the core nearest to p.
btVector3 NearestOnCore(const Core& core, const btVector3& p) {
  btVector3 nearest(0, 0, 0);
  switch (core.kind) {
    case Core::Kind::Box:
      for (int i = 0; i < 3; ++i) nearest[i] = btMax(-core.half[i], btMin(core.half[i], p[i]));
      break;
    case Core::Kind::Point:
      break;
    case Core::Kind::Segment:
      nearest[core.axis] = btMax(-core.halfLength, btMin(core.halfLength, p[core.axis]));
      break;
  }
  return nearest;
}

struct CastHit {
  btScalar t = 0;
  btVector3 normal{0, 0, 0};  // outward, at the surface touched
};

// Into a ball of radius r at the origin.
bool EnterBall(const btVector3& o, const btVector3& d, btScalar r, btScalar maxT, CastHit& hit) {
  const btScalar b = o.dot(d);
  const btScalar c = o.length2() - r * r;
  if (c <= 0 || b >= 0) return false;  // starts inside, or moves away
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  const btScalar t = -b - btSqrt(disc);
  if (t > maxT) return false;
  hit.t = t;
  hit.normal = (o + d * t) / r;
  return true;
}

// Into a capsule of radius r around the segment along `axis` from -half to +half.
bool EnterCapsule(const btVector3& o, const btVector3& d, int axis, btScalar half, btScalar r, btScalar maxT,
                  CastHit& hit) {
  bool found = false;
  btScalar best = maxT;
  // The side: the cylinder around the axis, within the segment's length.
  btVector3 oSide = o, dSide = d;
  oSide[axis] = 0;
  dSide[axis] = 0;
  const btScalar a = dSide.length2();
  const btScalar c = oSide.length2() - r * r;
  const btScalar b = oSide.dot(dSide);
  if (a > SIMD_EPSILON && c > 0 && b < 0) {
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar t = (-b - btSqrt(disc)) / a;
      const btScalar along = o[axis] + d[axis] * t;
      if (t <= best && along >= -half && along <= half) {
        best = t;
        hit.t = t;
        hit.normal = (oSide + dSide * t) / r;
        found = true;
      }
    }
  }
  // The two caps.
  for (btScalar end : {-half, half}) {
    btVector3 centre(0, 0, 0);
    centre[axis] = end;
    CastHit cap;
    if (EnterBall(o - centre, d, r, best, cap) && (!found || cap.t < best)) {
      best = cap.t;
      hit = cap;
      found = true;
    }
  }
  return found;
}

// Into a box of half extents `half` grown by r on every side, its edges and
// corners rounded. The grown box's faces are found by slabs; an entry beside
// an edge or a corner goes on to the capsules around the edges there.
bool EnterRoundedBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar r, btScalar maxT,
                     CastHit& hit) {
  btScalar tEnter = 0, tLeave = maxT;
  int faceAxis = -1;
  for (int i = 0; i < 3; ++i) {
    const btScalar grown = half[i] + r;
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (o[i] < -grown || o[i] > grown) return false;
      continue;
    }
    btScalar t1 = (-grown - o[i]) / d[i];
    btScalar t2 = (grown - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      faceAxis = i;
    }
    tLeave = btMin(tLeave, t2);
    if (tEnter > tLeave) return false;
  }
  const btVector3 p = o + d * tEnter;
  int beyond = 0;  // axes on which p lies beside the core
  for (int i = 0; i < 3; ++i)
    if (i != faceAxis && (p[i] < -half[i] || p[i] > half[i])) ++beyond;
  if (faceAxis >= 0 && beyond == 0) {
    hit.t = tEnter;
    hit.normal.setValue(0, 0, 0);
    hit.normal[faceAxis] = d[faceAxis] < 0 ? 1 : -1;
    return true;
  }
  // Beside an edge (or a corner): the capsules around the edges meeting there.
  bool found = false;
  btScalar best = maxT;
  for (int k = 0; k < 3; ++k) {
    btVector3 centre(0, 0, 0);
    bool edgeHere = true;
    for (int i = 0; i < 3; ++i) {
      if (i == k) continue;
      if (p[i] < -half[i])
        centre[i] = -half[i];
      else if (p[i] > half[i])
        centre[i] = half[i];
      else
        edgeHere = false;  // within the core on this axis: not an edge along k
    }
    if (!edgeHere) continue;
    CastHit edge;
    if (EnterCapsule(o - centre, d, k, half[k], r, best, edge) && (!found || edge.t < best)) {
      best = edge.t;
      hit = edge;
      found = true;
    }
  }
  return found;
}

// A cast from `o` along `d` against one core grown by reach.
bool EnterCore(const Core& core, const btVector3& o, const btVector3& d, btScalar reach, btScalar maxT,
               CastHit& hit) {
  if ((o - NearestOnCore(core, o)).length2() <= reach * reach) return false;  // starts touching it
  switch (core.kind) {
    case Core::Kind::Box:
      return EnterRoundedBox(o, d, core.half, reach, maxT, hit);
    case Core::Kind::Point:
      return EnterBall(o, d, reach, maxT, hit);
    case Core::Kind::Segment:
      return EnterCapsule(o, d, core.axis, core.halfLength, reach, maxT, hit);
  }
  return false;
}

}  // namespace

bool PrimitiveCast::Cast(const btCollisionObject& object, const btVector3& from, const btVector3& direction,
                         float radius, float maxDistance, float& distance, btVector3& normal, btVector3& point) {
  Core core;
  if (!CoreOf(*object.getCollisionShape(), core)) return false;
  const btTransform& pose = object.getWorldTransform();
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * direction;
  CastHit h;
  if (!EnterCore(core, o, d, core.margin + radius, maxDistance, h)) return false;
  distance = h.t;
  normal = pose.getBasis() * h.normal;
  // The point touched on the collider: for a swept sphere, its radius short of its centre.
  point = pose * (o + d * h.t - h.normal * radius);
  return true;
}

// Whether a sphere touches a collider's primitive (touching counts). Each
// primitive is a core grown by its margin, as Bullet builds it: a box shrunk by
// its margin, a point (a sphere's radius is its margin), a segment (a capsule's
// radius is its margin). So the answer is the distance from the sphere's
// centre to the core against the two radii: what Bullet's general convex test
// (GJK, run per candidate with its set-up and a contact manifold) finds, to
// its tolerance, at a small part of the cost.
bool PrimitiveCast::SphereTouches(const btCollisionObject& object, const btVector3& centre, float radius) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btVector3 local = object.getWorldTransform().invXform(centre);
  btVector3 nearest(0, 0, 0);
  btScalar reach = radius;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto* box = static_cast<const btBoxShape*>(shape);
      const btVector3& half = box->getHalfExtentsWithoutMargin();
      for (int i = 0; i < 3; ++i) nearest[i] = btMax(-half[i], btMin(half[i], local[i]));
      reach += box->getMargin();
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      reach += static_cast<const btSphereShape*>(shape)->getRadius();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const int axis = capsule->getUpAxis();
      const btScalar half = capsule->getHalfHeight();
      nearest[axis] = btMax(-half, btMin(half, local[axis]));
      reach += capsule->getRadius();
      break;
    }
    default:
      return false;  // colliders are made of the three primitives only
  }
  return (local - nearest).length2() <= reach * reach;
}
