#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PrimitiveCast.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"


namespace {

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat ToQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool SameScale(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

btTransform NodePose(const Node& node) { return btTransform(ToBt(node.rotation()), ToBt(node.position())); }

// A collider's primitive sits at its (scaled) centre in the node's frame.
btTransform ColliderPose(const Node& node, Vec3 offset) {
  Quat rotation = node.rotation();
  return btTransform(ToBt(rotation), ToBt(node.position() + rotation * offset));
}

// The simulation world's broadphase: its extent (every axis, both ways) and how
// many objects it holds at once; more are left out of the simulation with one
// line in the log.
constexpr float kWorldExtent = 100000.0f;
constexpr int kMostSimulated = 4096;

// Broadphase groups of the simulation world: dynamic bodies meet everything;
// fixed colliders, kinematic bodies and the ground meet only dynamic bodies.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kFixedGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kEveryGroup = kDynamicGroup | kFixedGroup | kKinematicGroup;

// The smallest half extent or radius a primitive is built with, so that a node
// scaled down to nothing still gives Bullet a sound shape.
constexpr float kMinExtent = 1e-4f;
// Bullet's usual convex margin; small boxes get a smaller one. A box's margin
// lies inside its extents and only rounds its corners.
constexpr float kBoxMargin = 0.04f;

// One collider's primitive, built in place so that rebuilding it (its node's
// scale changed) neither allocates nor moves it: the Bullet objects that point
// at it stay valid.
class ShapeSlot {
 public:
  ShapeSlot() = default;
  ShapeSlot(const ShapeSlot&) = delete;
  ShapeSlot& operator=(const ShapeSlot&) = delete;
  ~ShapeSlot() { Clear(); }

  btConvexInternalShape* get() const { return shape_; }

  void Build(const Collider& c, Vec3 scale) {
    Clear();
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (c.shape()) {
      case Collider::Shape::Box: {
        Vec3 half = Vec3::Scale(c.size(), s) * 0.5f;
        half = Vec3::Max(half, Vec3(kMinExtent, kMinExtent, kMinExtent));
        auto* box = new (bytes_) btBoxShape(ToBt(half));
        box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
        shape_ = box;
        break;
      }
      case Collider::Shape::Sphere: {
        float radius = std::max(c.radius() * std::max({s.x, s.y, s.z}), kMinExtent);
        shape_ = new (bytes_) btSphereShape(radius);
        break;
      }
      case Collider::Shape::Capsule: {
        // The radius follows the larger of the two cross axes, the length its own axis.
        float axial = c.axis() == Collider::Axis::X ? s.x : (c.axis() == Collider::Axis::Y ? s.y : s.z);
        float cross = c.axis() == Collider::Axis::X ? std::max(s.y, s.z)
                                                    : (c.axis() == Collider::Axis::Y ? std::max(s.x, s.z) : std::max(s.x, s.y));
        float radius = std::max(c.radius() * cross, kMinExtent);
        float between = std::max(c.height() * axial - 2.0f * radius, 0.0f);  // distance of the cap centres
        if (c.axis() == Collider::Axis::X)
          shape_ = new (bytes_) btCapsuleShapeX(radius, between);
        else if (c.axis() == Collider::Axis::Y)
          shape_ = new (bytes_) btCapsuleShape(radius, between);
        else
          shape_ = new (bytes_) btCapsuleShapeZ(radius, between);
        break;
      }
    }
  }

  void Clear() {
    if (shape_ != nullptr) shape_->~btConvexInternalShape();
    shape_ = nullptr;
  }

 private:
  static constexpr size_t kBytes = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                             sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
  static_assert(alignof(btBoxShape) <= 16 && alignof(btCapsuleShape) <= 16 && alignof(btSphereShape) <= 16,
                "the shape slot is 16-byte aligned");
  alignas(16) unsigned char bytes_[kBytes];
  btConvexInternalShape* shape_ = nullptr;
};

// Bullet's working arrays grow by doubling whenever a step needs more than any
// step before it, and never shrink: left to themselves they allocate in the
// middle of a run, the first time enough debris or enemies meet. These give
// the arrays a level's room up front (see Impl::Reserve).

// Contact manifolds: the list of the live ones.
class ReservingDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  void Reserve(int manifolds) { m_manifoldsPtr.reserve(manifolds); }
};

// Overlapping pairs of the simulation's broadphase, and their hash table.
class ReservingPairCache final : public btHashedOverlappingPairCache {
 public:
  // Only while it holds no pair: the table is sized with the array, and
  // Bullet rehashes what it holds only as it grows by itself.
  void Reserve(int pairs) {
    btBroadphasePairArray& array = getOverlappingPairArray();
    int capacity = 2;
    while (capacity < pairs) capacity *= 2;  // the hash masks with capacity - 1
    if (array.size() != 0 || capacity <= array.capacity()) return;
    array.reserve(capacity);
    m_hashTable.resize(capacity);
    m_next.resize(capacity);
    for (int i = 0; i < capacity; ++i) m_hashTable[i] = m_next[i] = BT_NULL_PAIR;
  }
};

// The solver's pools: one body per simulated body, contact rows and their friction rows.
class ReservingSolver final : public btSequentialImpulseConstraintSolver {
 public:
  void Reserve(int objects, int bodies, int contacts) {
    m_tmpSolverBodyPool.reserve(bodies + 1);  // and the one shared by every fixed object
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);  // one friction row a point in the default mode
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
    m_kinematicBodyUniqueIdToSolverBodyTable.reserve(objects);
  }
};

// The world's lists of its objects and of its bodies.
class ReservingDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void Reserve(int objects, int bodies) {
    m_collisionObjects.reserve(objects);
    m_nonStaticRigidBodies.reserve(bodies);
  }
};

// The island manager keeps its lists of an island's bodies and of the
// manifolds to solve to itself; they too only grow. One pass of it over a
// scratch world of `bodies` bodies joined in one island by `manifolds`
// manifolds grows them (and the union-find table) once; the real world is
// not touched.
void GrowIslandLists(btSimulationIslandManager& islands, btCollisionConfiguration& config, int bodies,
                     int manifolds) {
  struct ScratchWorld final : btCollisionWorld {
    using btCollisionWorld::btCollisionWorld;
    void Hold(btCollisionObject& object) { m_collisionObjects.push_back(&object); }
  };
  struct Nothing final : btSimulationIslandManager::IslandCallback {
    void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
  };
  bodies = std::max(bodies, 2);
  btCollisionDispatcher dispatcher(&config);
  btSimpleBroadphase broadphase(2);
  ScratchWorld world(&dispatcher, &broadphase, &config);
  btSphereShape shape(1.0f);
  btAlignedObjectArray<btRigidBody*> held;
  for (int i = 0; i < bodies; ++i) {
    held.push_back(new btRigidBody(1.0f, nullptr, &shape));
    world.Hold(*held[i]);
  }
  for (int i = 0; i < manifolds; ++i) dispatcher.getNewManifold(held[i % (bodies - 1)], held[i % (bodies - 1) + 1]);
  islands.updateActivationState(&world, &dispatcher);
  // Bullet joins islands by the broadphase's pairs, and the scratch world has none.
  for (int i = 1; i < bodies; ++i) islands.getUnionFind().unite(0, i);
  islands.storeIslandActivationState(&world);
  Nothing nothing;
  islands.buildAndProcessIslands(&dispatcher, &world, &nothing);
  while (dispatcher.getNumManifolds() > 0) dispatcher.releaseManifold(dispatcher.getManifoldByIndexInternal(0));
  for (int i = 0; i < bodies; ++i) delete held[i];
  world.getCollisionObjectArray().resize(0);  // the scratch world does not own them
}

}  // namespace

struct BodyProxy;

// The world's record of one collider, made when its tree is built (or at its
// first enable) and kept (then reused by another collider) after it is destroyed.
struct ColliderProxy {
  Collider* collider = nullptr;
  const Entity* entity = nullptr;  // the collider's, for the filters
  ShapeSlot shape;
  // In the query world from its first enable on: at its pose while live, else
  // parked far out of the way (adding and removing objects allocates in Bullet).
  btCollisionObject queryObject;
  btCollisionObject fixedObject;  // in the simulation world while live, solid and not part of a body
  BodyProxy* body = nullptr;      // the body whose compound holds the shape
  Vec3 scale;                     // node scale the shape was built for
  Vec3 offset;                    // scaled centre in the node's frame
  uint32_t stamp = 0;             // the last overlap query that listed it
  uint32_t parkingSpot = 0;       // where it waits while not live: its record's own place
  uint64_t changedPass = 0;       // the first trigger pass after it last entered or moved
  bool trigger = false;            // as it was when it entered the world
  bool live = false;
  bool inQueryWorld = false;
  bool inSimulation = false;
  bool pendingFixed = false;
};

// The world's record of one body, made when its tree is built (or at its first enable).
struct BodyProxy {
  PhysicsBody* owner = nullptr;
  btCompoundShape compound{false, 2};
  btRigidBody rigid{btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &compound)};
  std::vector<ColliderProxy*> colliders;
  bool live = false;
  bool inSimulation = false;
  bool kinematicInSimulation = false;
  bool awakeLastStep = false;
  // Where the rigid body sits in its node's frame: at the node's origin, or,
  // for a kinematic body colliding with its one off-centre primitive, at that
  // primitive's centre.
  btVector3 poseOffset{0, 0, 0};
};

namespace {

ColliderProxy* ProxyOf(const btCollisionObject* object) {
  return static_cast<ColliderProxy*>(object->getUserPointer());
}

// Layer and trigger rules shared by every query.
struct QueryFilter {
  LayerBits layers;
  bool hitTriggers;

  bool Accepts(const btBroadphaseProxy* proxy) const {
    const ColliderProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (p == nullptr || p->collider == nullptr || !p->live) return false;
    return layers.Contains(p->entity->layer()) && (hitTriggers || !p->trigger);
  }
};

// The nearest collider a ray (radius 0) or a swept sphere touches, over the
// broadphase's candidates along the way, set up the way Bullet's own cast
// callbacks set up the tree walk. A candidate replaces the best so far only
// when strictly nearer.
struct ClosestCast final : btBroadphaseRayCallback {
  ClosestCast(QueryFilter f, const btVector3& start, const btVector3& end, btScalar sphereRadius)
      : filter(f), from(start), radius(sphereRadius) {
    const btVector3 path = end - start;
    length = path.length();
    direction = path / length;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = direction.dot(path);
    best = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (!filter.Accepts(proxy)) return true;
    const auto* candidate = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    btScalar t = 0;
    btVector3 touchNormal(0, 0, 0), touchPoint(0, 0, 0);
    if (!PrimitiveCast::Cast(*candidate, from, direction, radius, best, t, touchNormal, touchPoint) || !(t < best))
      return true;
    best = t;
    object = candidate;
    normal = touchNormal;
    point = touchPoint;
    return true;
  }
  QueryFilter filter;
  btVector3 from;
  btVector3 direction{0, 0, 1};
  btScalar length = 0;
  btScalar radius;
  btScalar best = 0;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

// The object of a contact result that is not `self`.
const btCollisionObject* Other(const btCollisionObject* self, const btCollisionObjectWrapper* a,
                               const btCollisionObjectWrapper* b) {
  return a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
}

// The candidates of an overlap query, in the broadphase's order, each listed
// once when the sphere touches it.
struct SphereOverlap final : btBroadphaseAabbCallback {
  SphereOverlap(QueryFilter f, const btVector3& c, btScalar r, uint32_t s, std::vector<Collider*>& o)
      : filter(f), centre(c), radius(r), stamp(s), out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (!filter.Accepts(proxy)) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    ColliderProxy* p = ProxyOf(object);
    if (p->stamp != stamp && PrimitiveCast::SphereTouches(*object, centre, radius)) {
      p->stamp = stamp;
      out.push_back(p->collider);
    }
    return true;
  }
  QueryFilter filter;
  btVector3 centre;
  btScalar radius;
  uint32_t stamp;
  std::vector<Collider*>& out;
};

// One trigger's contacts in one trigger pass. A pair whose two colliders have
// not moved since the previous pass keeps that pass's answer without a new
// narrowphase test: scenery around a fixed trigger costs only the broadphase.
struct TriggerContacts final : btCollisionWorld::ContactResultCallback {
  TriggerContacts(const ColliderProxy& t, uint64_t p, TriggerTracker& tracker)
      : self(&t.queryObject), trigger(t.collider), entity(&t.collider->entity()),
        triggerChanged(t.changedPass >= p), pass(p), triggers(tracker) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ColliderProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Colliders of one entity do not trigger each other.
    if (p == nullptr || p->collider == nullptr || !p->live || p->entity == entity) return false;
    if (triggerChanged || p->changedPass >= pass) return true;
    triggers.KeepLastAnswer(*trigger, *p->collider);
    return false;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0.0f) return 0;
    triggers.Touching(*trigger, *ProxyOf(Other(self, a, b))->collider);
    return 0;
  }
  const btCollisionObject* self;
  Collider* trigger;
  const Entity* entity;
  bool triggerChanged;
  uint64_t pass;
  TriggerTracker& triggers;
};

}  // namespace

struct PhysicsWorld::Impl {
  struct LiveCollider {
    const Node* node;
    uint32_t version;
    ColliderProxy* proxy;
  };
  struct LiveBody {
    Node* node;
    uint32_t version;
    BodyProxy* proxy;
  };

  btDefaultCollisionConfiguration config;
  // Query world: every live collider on its own. Its objects pair with nothing
  // (filter mask 0); only queries and trigger tests look at it.
  ReservingDispatcher queryDispatcher{&config};
  btDbvtBroadphase queryBroadphase;
  btCollisionWorld queryWorld{&queryDispatcher, &queryBroadphase, &config};
  // Simulation world: bodies, fixed solid colliders, the ground. Its
  // broadphase sweeps and prunes over handles made with it, so objects come
  // and go (a stage's enemies, an obstacle's fragments) without allocating,
  // which a tree broadphase does for every one that enters. Its bounds only
  // set the precision of its sorting (0.1 mm here); objects beyond them still
  // collide.
  ReservingDispatcher simDispatcher{&config};
  ReservingPairCache simPairs;
  bt32BitAxisSweep3 simBroadphase{btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                                  btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMostSimulated + 1, &simPairs,
                                  true};
  ReservingSolver solver;
  ReservingDynamicsWorld simWorld{&simDispatcher, &simBroadphase, &solver, &config};
  bool rebuildQueryTree = false;  // records were parked since the last step
  int reservedBodies = -1;        // what Reserve last made room for
  int reservedObjects = -1;
  btStaticPlaneShape groundShape{btVector3(0, 1, 0), 0};
  btCollisionObject ground;
  bool groundInWorld = false;
  int simulated = 0;  // objects in the simulation world, the ground included
  bool warnedFull = false;

  std::vector<std::unique_ptr<ColliderProxy>> colliderRecords;
  std::vector<ColliderProxy*> freeColliders;
  std::vector<std::unique_ptr<BodyProxy>> bodyRecords;
  std::vector<BodyProxy*> freeBodies;

  std::vector<LiveCollider> liveColliders;
  std::vector<LiveBody> liveBodies;
  std::vector<ColliderProxy*> liveTriggers;
  std::vector<ColliderProxy*> pendingFixed;
  int bodiesInSimulation = 0;
  Vec3 gravity;
  float lastStep = 0.0f;  // the time step of the last simulation step

  TriggerTracker triggers;
  std::vector<Collider*> overlaps;    // the last OverlapSphere's result
  std::vector<Collider*> siblings;    // scratch: colliders of one entity
  std::vector<PhysicsBody*> bodyScratch;  // scratch: bodies of one entity
  uint32_t stamp = 0;

  Impl() {
    queryBroadphase.m_deferedcollide = true;  // no pair search while objects move: there are no pairs
    queryWorld.setForceUpdateAllAabbs(false);
    simWorld.setForceUpdateAllAabbs(false);  // fixed colliders update their bounds when they move
    ground.setCollisionShape(&groundShape);
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground.setFriction(0.8f);
    // Islands are solved each on its own as they come, not gathered into
    // batches: the batch lists would be one more set of arrays to grow.
    // Islands share no moving body, so the result is the same.
    simWorld.getSolverInfo().m_minimumSolverBatchSize = 1;
    queryDispatcher.Reserve(16);  // a trigger test holds a manifold or two at a time
    liveColliders.reserve(512);
    liveBodies.reserve(128);
    liveTriggers.reserve(128);
    pendingFixed.reserve(128);
    overlaps.reserve(256);
    siblings.reserve(8);
    bodyScratch.reserve(4);
  }

  // Room in Bullet's arrays for `bodies` bodies among `objects` objects in
  // all: each body may touch a few others and the fixed colliders around it
  // at once, each touch up to four points.
  static constexpr int kTouchesPerBody = 4;
  static constexpr int kPointsPerTouch = 4;
  void Reserve(int objects, int bodies) {
    if (bodies <= reservedBodies && objects <= reservedObjects) return;
    // Room for twice as many at a time, so that a level built one template
    // after another makes room a few times, not once per template.
    reservedBodies = std::max(2 * bodies, 16);
    reservedObjects = std::min(std::max(2 * objects, 64), kMostSimulated + 1);
    bodies = reservedBodies;
    objects = reservedObjects;
    const int touches = std::min(kTouchesPerBody * bodies + 16, kMostSimulated);
    simWorld.Reserve(objects, bodies);
    simDispatcher.Reserve(touches);
    simPairs.Reserve(2 * touches);  // boxes overlap before their shapes touch
    solver.Reserve(objects, bodies, kPointsPerTouch * touches);
    GrowIslandLists(*simWorld.getSimulationIslandManager(), config, objects, touches);
  }

  // ---- records ----

  ColliderProxy& NewCollider() {
    if (!freeColliders.empty()) {
      ColliderProxy* p = freeColliders.back();
      freeColliders.pop_back();
      return *p;
    }
    colliderRecords.push_back(std::make_unique<ColliderProxy>());
    ColliderProxy& p = *colliderRecords.back();
    p.parkingSpot = static_cast<uint32_t>(colliderRecords.size() - 1);
    return p;
  }

  BodyProxy& NewBody() {
    if (!freeBodies.empty()) {
      BodyProxy* b = freeBodies.back();
      freeBodies.pop_back();
      return *b;
    }
    bodyRecords.push_back(std::make_unique<BodyProxy>());
    BodyProxy& b = *bodyRecords.back();
    b.colliders.reserve(4);
    return b;
  }

  // ---- colliders ----

  // Where colliders out of the world wait: far below everything, where no
  // query reaches, each record on a spot of its own. Boxes of one size at one
  // spot would make the query tree a chain: the tree places a leaf by how near
  // it lies to each side, and every parked leaf is as near to both, so each
  // one parked went below the last, and the tree grew as deep as the pools
  // were large (over a hundred levels for 160 colliders).
  static btTransform ParkedPose(const ColliderProxy& p) {
    constexpr uint32_t kRow = 64;
    constexpr float kSpacing = 50.0f;  // wider than the game's primitives; a wider one only overlaps its neighbours
    return btTransform(btQuaternion::getIdentity(),
                       btVector3(static_cast<float>(p.parkingSpot % kRow) * kSpacing, -1e6f,
                                 static_cast<float>(p.parkingSpot / kRow) * kSpacing));
  }

  // A collider's object enters the query world parked, with its shape as it
  // stands (built again when it goes live).
  void Park(ColliderProxy& p) {
    if (p.inQueryWorld) return;
    const Collider& c = *p.collider;
    p.scale = c.node().lossyScale();
    p.shape.Build(c, p.scale);
    btCollisionObject& q = p.queryObject;
    q.setCollisionShape(p.shape.get());
    q.setWorldTransform(ParkedPose(p));
    q.setUserPointer(&p);
    q.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    queryWorld.addCollisionObject(&q, btBroadphaseProxy::DefaultFilter, 0);
    p.inQueryWorld = true;
  }

  void Insert(ColliderProxy& p) {
    const Collider& c = *p.collider;
    const Node& node = c.node();
    p.scale = node.lossyScale();
    p.shape.Build(c, p.scale);
    p.offset = Vec3::Scale(c.center(), p.scale);
    btCollisionObject& q = p.queryObject;
    q.setCollisionShape(p.shape.get());
    q.setWorldTransform(ColliderPose(node, p.offset));
    q.setUserPointer(&p);
    q.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (p.inQueryWorld) {
      queryWorld.updateSingleAabb(&q);  // back from where it was parked
    } else {
      queryWorld.addCollisionObject(&q, btBroadphaseProxy::DefaultFilter, 0);
      p.inQueryWorld = true;
    }
    p.entity = &c.entity();
    p.trigger = c.isTrigger();
    p.changedPass = triggers.nextPass();
    p.live = true;
    liveColliders.push_back({&node, node.poseVersion(), &p});
    if (p.trigger) liveTriggers.push_back(&p);
  }

  void Extract(ColliderProxy& p) {
    p.queryObject.setWorldTransform(ParkedPose(p));
    queryWorld.updateSingleAabb(&p.queryObject);
    for (size_t i = 0; i < liveColliders.size(); ++i)
      if (liveColliders[i].proxy == &p) {
        liveColliders[i] = liveColliders.back();
        liveColliders.pop_back();
        break;
      }
    if (p.trigger) std::erase(liveTriggers, &p);
    if (p.inSimulation) RemoveFixed(p);
    p.live = false;
    p.pendingFixed = false;
    triggers.Forget(*p.collider);
  }

  // Solid colliders without a body enter the simulation at the next step, so
  // that an entity whose body wakes right after its collider does not add and
  // remove a fixed object in between.
  void QueueFixed(ColliderProxy& p) {
    if (p.pendingFixed || p.inSimulation) return;
    p.pendingFixed = true;
    pendingFixed.push_back(&p);
  }

  void FlushFixed() {
    for (ColliderProxy* p : pendingFixed) {
      if (!p->pendingFixed) continue;
      p->pendingFixed = false;
      if (p->live && p->body == nullptr && !p->inSimulation && !p->trigger) AddFixed(*p);
    }
    pendingFixed.clear();
  }

  bool RoomInSimulation() {
    if (simulated < kMostSimulated) return true;
    if (!warnedFull)
      Log::Warning("PhysicsWorld: more than " + std::to_string(kMostSimulated) +
                   " bodies and fixed colliders at once; the others stay out of the simulation");
    warnedFull = true;
    return false;
  }

  void AddFixed(ColliderProxy& p) {
    if (!RoomInSimulation()) return;
    ++simulated;
    btCollisionObject& f = p.fixedObject;
    f.setCollisionShape(p.shape.get());
    f.setWorldTransform(p.queryObject.getWorldTransform());
    f.setUserPointer(&p);
    f.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    f.setFriction(0.5f);
    simWorld.addCollisionObject(&f, kFixedGroup, kDynamicGroup);
    // Asleep, like any static body: the world then leaves its bounds alone
    // each step (they change only when its node moves).
    f.setActivationState(ISLAND_SLEEPING);
    p.inSimulation = true;
  }

  void RemoveFixed(ColliderProxy& p) {
    simWorld.removeCollisionObject(&p.fixedObject);
    p.inSimulation = false;
    --simulated;
  }

  void Move(ColliderProxy& p, const Node& node) {
    p.changedPass = triggers.nextPass();
    Vec3 scale = node.lossyScale();
    if (!SameScale(scale, p.scale)) Rescale(p, scale);
    btTransform pose = ColliderPose(node, p.offset);
    p.queryObject.setWorldTransform(pose);
    queryWorld.updateSingleAabb(&p.queryObject);
    if (p.inSimulation) {
      p.fixedObject.setWorldTransform(pose);
      simWorld.updateSingleAabb(&p.fixedObject);
    }
  }

  // The same primitive at the same address, resized for the node's new scale.
  void Rescale(ColliderProxy& p, Vec3 scale) {
    p.scale = scale;
    p.shape.Build(*p.collider, scale);
    p.offset = Vec3::Scale(p.collider->center(), scale);
    if (p.body == nullptr) return;
    btCompoundShape& compound = p.body->compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      if (compound.getChildShape(i) == p.shape.get())
        compound.updateChildTransform(i, btTransform(btQuaternion::getIdentity(), ToBt(p.offset)), true);
    Refresh(*p.body);
  }

  void SyncColliders() {
    for (LiveCollider& e : liveColliders) {
      uint32_t version = e.node->poseVersion();
      if (version == e.version) continue;
      e.version = version;
      Move(*e.proxy, *e.node);
    }
  }

  // ---- bodies ----

  void Attach(ColliderProxy& p, BodyProxy& b) {
    if (p.inSimulation) RemoveFixed(p);
    p.pendingFixed = false;
    b.compound.addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(p.offset)), p.shape.get());
    b.colliders.push_back(&p);
    p.body = &b;
    PhysicsWorld::SetAttachedBody(*p.collider, b.owner);
  }

  void Detach(ColliderProxy& p) {
    BodyProxy& b = *p.body;
    b.compound.removeChildShape(p.shape.get());
    std::erase(b.colliders, &p);
    p.body = nullptr;
    PhysicsWorld::SetAttachedBody(*p.collider, nullptr);
  }

  void ApplyMass(BodyProxy& b) {
    const PhysicsBody& owner = *b.owner;
    btRigidBody& r = b.rigid;
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (owner.isKinematic()) {
      r.setMassProps(0.0f, btVector3(0, 0, 0));
      // setMassProps marks a massless body static; a kinematic one is not.
      r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      btVector3 inertia(0, 0, 0);
      if (!b.colliders.empty()) b.compound.calculateLocalInertia(owner.mass(), inertia);
      r.setMassProps(owner.mass(), inertia);
      r.setCollisionFlags(flags);
    }
    r.updateInertiaTensor();
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(owner.useGravity() && !owner.isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
  }

  // The velocity of the body's node: the rigid body's own, less what its turn
  // about the node added to it when it sits off the node's origin. Bullet
  // takes a kinematic body's velocities from its last step's motion, so the
  // offset is turned back by that step's rotation to find where it was.
  btVector3 NodeVelocity(const BodyProxy& b) const {
    const btVector3& v = b.rigid.getLinearVelocity();
    if (b.poseOffset.isZero() || !(lastStep > 0.0f)) return v;
    const btVector3 now = b.rigid.getWorldTransform().getBasis() * b.poseOffset;
    const btVector3& w = b.rigid.getAngularVelocity();
    const btScalar angle = w.length() * lastStep;
    const btVector3 before = angle > SIMD_EPSILON ? quatRotate(btQuaternion(w / w.length(), -angle), now) : now;
    return v - (now - before) / lastStep;
  }

  static btTransform RigidPose(const BodyProxy& b, const Node& node) {
    btTransform pose = NodePose(node);
    if (!b.poseOffset.isZero()) pose.setOrigin(pose * b.poseOffset);
    return pose;
  }

  void InsertRigid(BodyProxy& b, const Node& node) {
    if (!RoomInSimulation()) return;
    ++simulated;
    bool kinematic = b.owner->isKinematic();
    btRigidBody& r = b.rigid;
    btTransform pose = RigidPose(b, node);
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    simWorld.addRigidBody(&r, kinematic ? kKinematicGroup : kDynamicGroup, kinematic ? kDynamicGroup : kEveryGroup);
    // Bullet would put a kinematic body to sleep and stop following its motion.
    r.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    r.setDeactivationTime(0.0f);
    b.inSimulation = true;
    b.kinematicInSimulation = kinematic;
    b.awakeLastStep = true;
    ++bodiesInSimulation;
    for (LiveBody& e : liveBodies)
      if (e.proxy == &b) e.version = node.poseVersion();
  }

  void RemoveRigid(BodyProxy& b) {
    simWorld.removeRigidBody(&b.rigid);
    b.rigid.clearForces();
    b.inSimulation = false;
    --bodiesInSimulation;
    --simulated;
  }

  // The shape a body collides with: its one collider's primitive itself when
  // that sits at the body's origin (the fragments), or when the body is
  // kinematic (the cars, the enemies: its mass does not matter, so the rigid
  // body may sit at the primitive's centre instead of the node's origin); else
  // the compound of its colliders. A pair of plain primitives is tested
  // directly; a pair with a compound keeps per-pair child records that Bullet
  // allocates each time two bodies start to touch. The compound always holds
  // the colliders, and gives the mass properties either way. Sets where the
  // rigid body sits to go with it.
  static btCollisionShape* CollisionShapeOf(BodyProxy& b, btVector3& poseOffset) {
    poseOffset.setZero();
    if (b.colliders.size() == 1) {
      const ColliderProxy& only = *b.colliders.front();
      const bool centred = only.offset.x == 0.0f && only.offset.y == 0.0f && only.offset.z == 0.0f;
      if (centred) return only.shape.get();
      if (b.owner->isKinematic()) {
        poseOffset = ToBt(only.offset);
        return only.shape.get();
      }
    }
    return &b.compound;
  }

  // Brings a live body's simulation state in line with its colliders and settings.
  void Refresh(BodyProxy& b) {
    bool wanted = b.live && !b.colliders.empty();
    btVector3 poseOffset;
    btCollisionShape* shape = CollisionShapeOf(b, poseOffset);
    const bool shapeChanged = b.rigid.getCollisionShape() != shape;
    // A body changes shape out of the world: Bullet keeps per-pair state made for the old one.
    if (b.inSimulation && (!wanted || shapeChanged || b.kinematicInSimulation != b.owner->isKinematic()))
      RemoveRigid(b);
    if (shapeChanged) b.rigid.setCollisionShape(shape);
    const bool moved = poseOffset != b.poseOffset;
    b.poseOffset = poseOffset;
    ApplyMass(b);
    if (wanted && !b.inSimulation) {
      InsertRigid(b, b.owner->node());
    } else if (b.inSimulation) {
      if (moved) b.rigid.setWorldTransform(RigidPose(b, b.owner->node()));  // its primitive was rescaled
      simWorld.updateSingleAabb(&b.rigid);
      if (!b.kinematicInSimulation) b.rigid.activate(true);
    }
  }

  void SyncBodies() {
    for (LiveBody& e : liveBodies) {
      uint32_t version = e.node->poseVersion();
      if (version == e.version) continue;
      e.version = version;
      BodyProxy& b = *e.proxy;
      if (!b.inSimulation) continue;
      btTransform pose = RigidPose(b, *e.node);
      b.rigid.setWorldTransform(pose);
      if (!b.kinematicInSimulation) {
        // Moved by hand: a teleport that keeps the velocity.
        b.rigid.setInterpolationWorldTransform(pose);
        b.rigid.activate(true);
      }
      simWorld.updateSingleAabb(&b.rigid);
    }
  }

  void WriteBack() {
    for (LiveBody& e : liveBodies) {
      BodyProxy& b = *e.proxy;
      if (!b.inSimulation || b.kinematicInSimulation) continue;
      // A body that fell asleep in this step still moved in it.
      bool awake = b.rigid.isActive();
      if (!awake && !b.awakeLastStep) continue;
      b.awakeLastStep = awake;
      const btTransform& pose = b.rigid.getWorldTransform();
      e.node->SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
      e.version = e.node->poseVersion();
    }
  }

  // ---- triggers ----

  void FindTriggerPairs() {
    const uint64_t pass = triggers.BeginPass();
    for (ColliderProxy* t : liveTriggers) {
      TriggerContacts contacts(*t, pass, triggers);
      queryWorld.contactTest(&t->queryObject, contacts);
    }
    triggers.EndPass();
  }

  // ---- queries ----

  // Triggers count by the setting of the world's engine (of the current engine
  // for a world that is in none).
  static QueryFilter Filter(LayerBits layers, Engine* engine) {
    return {layers, engine != nullptr ? Physics::queriesHitTriggers.in(*engine) : Physics::queriesHitTriggers.value()};
  }

  static void Fill(RaycastHit& hit, const btCollisionObject* object, const btVector3& point, btVector3 normal,
                   float distance) {
    Collider* c = ProxyOf(object)->collider;
    hit.point = ToVec3(point);
    hit.normal = normal.fuzzyZero() ? Vec3::zero() : ToVec3(normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.node = &c->node();
  }
};

// ---- the world -------------------------------------------------------------

namespace {

// Each engine's world.
EngineLocal<PhysicsWorld*> worldOf;

}  // namespace

PhysicsWorld* PhysicsWorld::Of(Engine& engine) { return worldOf.in(engine); }

PhysicsWorld* PhysicsWorld::current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? Of(*engine) : nullptr;
}

void PhysicsWorld::Attached(Engine& engine) {
  assert(worldOf.in(engine) == nullptr && "An engine has one PhysicsWorld: add it once");
  engine_ = &engine;
  worldOf.in(engine) = this;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->gravity = gravity_;
  impl_->simWorld.setGravity(ToBt(gravity_));
  SetGround(groundEnabled_, groundHeight_);
}

PhysicsWorld::~PhysicsWorld() {
  // Normally every collider and body has left through its hooks by now (the
  // engine tears its entities down before its subsystems); anything left is
  // taken out so that Bullet never sees a dangling object.
  Impl& w = *impl_;
  for (auto& p : w.colliderRecords) {
    if (p->inQueryWorld) w.queryWorld.removeCollisionObject(&p->queryObject);
    if (p->inSimulation) w.simWorld.removeCollisionObject(&p->fixedObject);
    if (p->collider != nullptr) {
      p->collider->proxy_ = nullptr;
      p->collider->attachedBody_ = nullptr;
    }
  }
  for (auto& b : w.bodyRecords) {
    if (b->inSimulation) w.simWorld.removeRigidBody(&b->rigid);
    if (b->owner != nullptr) b->owner->proxy_ = nullptr;
  }
  if (w.groundInWorld) w.simWorld.removeCollisionObject(&w.ground);
  if (engine_ != nullptr && worldOf.in(*engine_) == this) worldOf.in(*engine_) = nullptr;
}

void PhysicsWorld::SetAttachedBody(Collider& collider, PhysicsBody* body) { collider.attachedBody_ = body; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  Impl& w = *impl_;
  w.gravity = gravity;
  w.simWorld.setGravity(ToBt(gravity));
  for (auto& e : w.liveBodies) {
    BodyProxy& b = *e.proxy;
    b.rigid.setGravity(b.owner->useGravity() && !b.owner->isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
    if (b.inSimulation && !b.kinematicInSimulation) b.rigid.activate(true);
  }
}

void PhysicsWorld::SetGround(bool enabled, float height) {
  Impl& w = *impl_;
  groundEnabled_ = enabled;
  groundHeight_ = height;
  if (w.groundInWorld) {
    w.simWorld.removeCollisionObject(&w.ground);
    --w.simulated;
  }
  w.groundInWorld = false;
  if (!enabled || !w.RoomInSimulation()) return;
  w.ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, height, 0)));
  w.simWorld.addCollisionObject(&w.ground, kFixedGroup, kDynamicGroup);
  w.ground.setActivationState(ISLAND_SLEEPING);
  w.groundInWorld = true;
  ++w.simulated;
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->liveColliders.size()); }

int PhysicsWorld::queryTreeDepth() const {
  const btDbvtBroadphase& tree = impl_->queryBroadphase;
  return std::max(btDbvt::maxdepth(tree.m_sets[0].m_root), btDbvt::maxdepth(tree.m_sets[1].m_root));
}

void PhysicsWorld::Built(std::span<Entity* const> entities) {
  // Every collider and body gets its record now, the hidden ones too, and every
  // collider its object in the query world, parked: a pooled obstacle's
  // fragments or a later stage's enemies first show in the middle of a run,
  // and must not allocate then. The live lists get room for all of them.
  Impl& w = *impl_;
  bool parked = false;
  for (Entity* e : entities) {
    if (!e->alive()) continue;
    w.siblings.clear();
    e->GetAll<Collider>(w.siblings);
    for (Collider* c : w.siblings)
      if (c->proxy_ == nullptr) {
        ColliderProxy& p = w.NewCollider();
        p.collider = c;
        c->proxy_ = &p;
        parked = parked || !p.inQueryWorld;
        w.Park(p);
      }
    w.bodyScratch.clear();
    e->GetAll<PhysicsBody>(w.bodyScratch);
    for (PhysicsBody* b : w.bodyScratch)
      if (b->proxy_ == nullptr) {
        BodyProxy& r = w.NewBody();
        r.owner = b;
        b->proxy_ = &r;
      }
  }
  // A tree's worth of leaves added one after another leaves the query tree
  // lopsided (each lands next to the last); rebuilt whole before the next step
  // (once for all the trees a level builds in a frame) it starts balanced, and
  // the step's incremental pass keeps it so while the pools come and go.
  w.rebuildQueryTree = w.rebuildQueryTree || parked;
  const size_t colliders = w.colliderRecords.size();
  w.liveColliders.reserve(colliders);
  w.liveTriggers.reserve(colliders);
  w.pendingFixed.reserve(colliders);
  w.liveBodies.reserve(w.bodyRecords.size());
  w.Reserve(static_cast<int>(colliders + w.bodyRecords.size()) + 1, static_cast<int>(w.bodyRecords.size()));
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& w = *impl_;
  if (w.rebuildQueryTree) w.queryBroadphase.m_sets[0].optimizeTopDown();
  w.rebuildQueryTree = false;
  w.FlushFixed();
  w.SyncColliders();
  w.SyncBodies();
  if (w.bodiesInSimulation > 0) {
    // One step of exactly dt: the engine's loop already keeps the fixed rate.
    w.simWorld.stepSimulation(dt, 0);
    w.lastStep = dt;
    w.WriteBack();
    w.SyncColliders();  // the colliders of bodies that moved
  }
  // Keeps the query broadphase's tree balanced, as a stepped world would. Not
  // its pair search: there are no pairs to find, and it would move resting
  // colliders to a second tree and back again when they next move, which
  // allocates a tree node each time.
  w.queryBroadphase.m_sets[0].optimizeIncremental(1);
  w.FindTriggerPairs();
  w.triggers.DispatchEnters();
}

// ---- colliders and bodies ---------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  Impl& w = *impl_;
  if (collider.proxy_ == nullptr) {
    ColliderProxy& p = w.NewCollider();
    p.collider = &collider;
    collider.proxy_ = &p;
  }
  ColliderProxy& p = *collider.proxy_;
  if (p.live) return;
  w.Insert(p);
  if (p.trigger) return;
  PhysicsBody* body = collider.entity().Get<PhysicsBody>();
  if (body != nullptr && body->proxy_ != nullptr && body->proxy_->live) {
    w.Attach(p, *body->proxy_);
    w.Refresh(*body->proxy_);
  } else {
    w.QueueFixed(p);
  }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Impl& w = *impl_;
  if (collider.proxy_ == nullptr || !collider.proxy_->live) return;
  ColliderProxy& p = *collider.proxy_;
  w.Extract(p);
  if (p.body != nullptr) {
    BodyProxy& b = *p.body;
    w.Detach(p);
    w.Refresh(b);
  }
}

void PhysicsWorld::ReleaseCollider(Collider& collider) {
  RemoveCollider(collider);
  if (collider.proxy_ == nullptr) return;
  ColliderProxy& p = *collider.proxy_;
  p.collider = nullptr;  // its shape stays built: a parked object in the query world points at it
  collider.proxy_ = nullptr;
  impl_->freeColliders.push_back(&p);
}

void PhysicsWorld::AddBody(PhysicsBody& body) {
  Impl& w = *impl_;
  if (body.proxy_ == nullptr) {
    BodyProxy& b = w.NewBody();
    b.owner = &body;
    body.proxy_ = &b;
  }
  BodyProxy& b = *body.proxy_;
  if (b.live) return;
  b.live = true;
  b.rigid.setLinearVelocity(ToBt(body.velocity_));
  b.rigid.setAngularVelocity(ToBt(body.angularVelocity_));
  w.liveBodies.push_back({&body.node(), body.node().poseVersion(), &b});
  // The entity's solid colliders that are already live become this body's shape.
  w.siblings.clear();
  body.entity().GetAll<Collider>(w.siblings);
  for (Collider* c : w.siblings) {
    ColliderProxy* p = c->proxy_;
    if (p != nullptr && p->live && p->body == nullptr && !p->trigger) w.Attach(*p, b);
  }
  w.Refresh(b);
}

void PhysicsWorld::RemoveBody(PhysicsBody& body) {
  Impl& w = *impl_;
  if (body.proxy_ == nullptr || !body.proxy_->live) return;
  BodyProxy& b = *body.proxy_;
  body.velocity_ = ToVec3(w.NodeVelocity(b));
  body.angularVelocity_ = ToVec3(b.rigid.getAngularVelocity());
  b.live = false;
  if (b.inSimulation) w.RemoveRigid(b);
  for (size_t i = 0; i < w.liveBodies.size(); ++i)
    if (w.liveBodies[i].proxy == &b) {
      w.liveBodies[i] = w.liveBodies.back();
      w.liveBodies.pop_back();
      break;
    }
  // Its colliders stay in the world as fixed ones, unless the whole entity is
  // going away (then they leave through their own hooks right after).
  bool entityStays = body.entity().activeInHierarchy() && !body.entity().destroyRequested();
  while (!b.colliders.empty()) {
    ColliderProxy& p = *b.colliders.back();
    w.Detach(p);
    if (entityStays && p.live) w.QueueFixed(p);
  }
  b.rigid.setCollisionShape(&b.compound);  // not a collider's primitive, which may go away meanwhile
  b.poseOffset.setZero();
}

void PhysicsWorld::ReleaseBody(PhysicsBody& body) {
  RemoveBody(body);
  if (body.proxy_ == nullptr) return;
  BodyProxy& b = *body.proxy_;
  b.owner = nullptr;
  b.rigid.setLinearVelocity(btVector3(0, 0, 0));
  b.rigid.setAngularVelocity(btVector3(0, 0, 0));
  body.proxy_ = nullptr;
  impl_->freeBodies.push_back(&b);
}

void PhysicsWorld::BodySettingsChanged(PhysicsBody& body) {
  if (body.proxy_ != nullptr && body.proxy_->live) impl_->Refresh(*body.proxy_);
}

Vec3 PhysicsWorld::BodyVelocity(const PhysicsBody& body) const {
  if (body.proxy_ == nullptr || !body.proxy_->live) return body.velocity_;
  return ToVec3(impl_->NodeVelocity(*body.proxy_));
}

Vec3 PhysicsWorld::BodyAngularVelocity(const PhysicsBody& body) const {
  if (body.proxy_ == nullptr || !body.proxy_->live) return body.angularVelocity_;
  return ToVec3(body.proxy_->rigid.getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(PhysicsBody& body, Vec3 velocity, Vec3 angularVelocity) {
  body.velocity_ = velocity;
  body.angularVelocity_ = angularVelocity;
  if (body.proxy_ == nullptr || !body.proxy_->live) return;
  BodyProxy& b = *body.proxy_;
  b.rigid.setLinearVelocity(ToBt(velocity));
  b.rigid.setAngularVelocity(ToBt(angularVelocity));
  if (b.inSimulation && !b.kinematicInSimulation) b.rigid.activate(true);
}

void PhysicsWorld::PushBody(PhysicsBody& body, Vec3 force, bool impulse) {
  if (body.proxy_ == nullptr || !body.proxy_->inSimulation || body.proxy_->kinematicInSimulation) return;
  btRigidBody& r = body.proxy_->rigid;
  if (impulse)
    r.applyCentralImpulse(ToBt(force));
  else
    r.applyCentralForce(ToBt(force));
  r.activate(true);
}

// ---- queries ---------------------------------------------------------------

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits layers, RaycastHit& hit) {
  hit = RaycastHit{};
  float length = direction.magnitude();
  if (!(length > 1e-5f) || !(maxDistance > 0.0f)) return false;
  Impl& w = *impl_;
  w.SyncColliders();
  float distance = std::min(maxDistance, Physics::kMaxCastDistance);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + direction * (distance / length));
  ClosestCast ray(w.Filter(layers, engine_), from, to, 0);
  w.queryBroadphase.rayTest(from, to, ray);
  if (ray.object == nullptr) return false;
  float fraction = ray.best / ray.length;
  Impl::Fill(hit, ray.object, from.lerp(to, fraction), ray.normal, fraction * distance);
  return true;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerBits layers,
                              RaycastHit& hit) {
  if (!(radius > 0.0f)) return Raycast(origin, direction, maxDistance, layers, hit);
  hit = RaycastHit{};
  float length = direction.magnitude();
  if (!(length > 1e-5f) || !(maxDistance > 0.0f)) return false;
  Impl& w = *impl_;
  w.SyncColliders();
  float distance = std::min(maxDistance, Physics::kMaxCastDistance);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + direction * (distance / length));
  // The tree walk of a ray fattened by the sphere's box, as Bullet sweeps a sphere.
  const btVector3 extent(radius, radius, radius);
  ClosestCast sweep(w.Filter(layers, engine_), from, to, radius);
  w.queryBroadphase.rayTest(from, to, sweep, -extent, extent);
  if (sweep.object == nullptr) return false;
  Impl::Fill(hit, sweep.object, sweep.point, sweep.normal, sweep.best / sweep.length * distance);
  return true;
}

std::span<Collider* const> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerBits layers) {
  Impl& w = *impl_;
  w.overlaps.clear();
  if (!(radius >= 0.0f)) return {};
  w.SyncColliders();
  if (++w.stamp == 0) {  // wrapped: forget every old stamp
    for (auto& p : w.colliderRecords) p->stamp = 0;
    w.stamp = 1;
  }
  const btScalar r = std::max(radius, kMinExtent);
  const btVector3 c = ToBt(center);
  const btVector3 extent(r, r, r);
  SphereOverlap overlap(w.Filter(layers, engine_), c, r, w.stamp, w.overlaps);
  w.queryBroadphase.aabbTest(c - extent, c + extent, overlap);
  return w.overlaps;
}
