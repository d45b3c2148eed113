/*
 * Checks ray casts, sphere casts and sphere overlaps against colliders placed by hand in a fresh
 * world. Results are compared by entity name, with "" standing for no hit, so a name must be
 * non-empty and distinct wherever a test has to tell two colliders apart. Tests mostly walk a
 * table of cases; in some the rows are independent, in others each row changes the scene the row
 * before it left. Many queries run with no engine step after a change, because a query has to see
 * the current nodes, layers and active states by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace {

// The collider goes on last, when the entity already has its layer and position. No PhysicsBody is
// added, so stepping the engine leaves the entity where it was put.
template <class Shape>
Collider& Place(Engine& engine, const char* name, Vec3 position, Shape shape, int layer = 0, bool isTrigger = false) {
  Entity& e = engine.CreateEntity(name);
  e.SetLayer(layer);
  e.node().SetPosition(position);
  return e.Add<Collider>(shape, isTrigger);
}

// Mapping null to "" lets a table row state a miss in the same column as a hit's name.
std::string NameOf(const Collider* c) { return c != nullptr ? c->entity().name() : ""; }

std::vector<std::string> Names(std::span<Collider* const> colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders) names.push_back(NameOf(c));
  // The tests rely on no order among overlaps, so expected lists must be written alphabetically:
  // "one", "three", "two". Duplicates are kept, so a collider listed twice fails the comparison.
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PhysicsQuery : public ::testing::Test {
 protected:
  Engine engine;
  // Members are initialised in declaration order, so engine has to stay above world. The engine
  // takes ownership of the world and this is only a reference to it. GoogleTest builds a new
  // fixture for each test, so no collider carries over.
  PhysicsWorld& world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
};

}  // namespace

TEST_F(PhysicsQuery, RaycastReportsTheClosestHit) {
  // Along z the box's front face is at 4.5 and the ball spans 9 to 11. The capsule's height of 2
  // includes its caps: its top is at y = 1, which a ray from y = 10 reaches after 9.
  Place(engine, "near", {0, 0, 5}, Collider::Box{{}, {1, 1, 1}});
  Place(engine, "far", {0, 0, 10}, Collider::Sphere{{}, 1.0f});
  Place(engine, "post", {3, 0, 5}, Collider::Capsule{{}, 0.5f, 2.0f, Collider::Axis::Y});

  struct Case {
    const char* what;
    Vec3 origin, direction;
    float maxDistance;
    const char* expected;  // "" for no hit
    // In world units, whatever the length of direction: {0, 0, 7} gives 4.5 just as {0, 0, 1}
    // does.
    float distance;
    Vec3 normal;
  };
  // For the rounded corner, the core ends at 0.5 - 0.04 = 0.46, so a ray at 0.48 is 0.02 past it
  // on x and y. The rounding is centred at z = 4.54, and the ray meets it sqrt(0.0016 - 0.0008) =
  // 0.028 earlier, at about 4.512. At 0.49 the ray is sqrt(2) * 0.03 = 0.042 from the corner, more
  // than 0.04, and goes on to the ball.
  const Case cases[] = {
      {"first of two on the ray", {0, 0, 0}, {0, 0, 1}, 100, "near", 4.5f, {0, 0, -1}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, "near", 4.5f, {0, 0, -1}},
      {"from the other side", {0, 0, 20}, {0, 0, -1}, 100, "far", 9.0f, {0, 0, 1}},
      {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, "", 0, {}},
      {"infinite length", {0, 0, -1e6f}, {0, 0, 1}, INFINITY, "", 0, {}},
      {"capsule side", {3, 0, 0}, {0, 0, 1}, 100, "post", 4.5f, {0, 0, -1}},
      {"capsule cap from above", {3, 10, 5}, {0, -1, 0}, 100, "post", 9.0f, {0, 1, 0}},
      {"passes above", {0, 5, 0}, {0, 0, 1}, 100, "", 0, {}},
      {"starts inside the box", {0, 0, 5}, {0, 0, 1}, 100, "far", 4.0f, {0, 0, -1}},
      {"onto the box top", {0, 10, 5}, {0, -1, 0}, 100, "near", 9.5f, {0, 1, 0}},
      // A box's corners and edges are rounded by its margin (0.04 here): past
      // the core's corner by 0.02 on two axes the ray meets the rounding ...
      {"onto a rounded corner", {0.48f, 0.48f, 0}, {0, 0, 1}, 100, "near", 4.54f - std::sqrt(0.0016f - 0.0008f),
       {0.02f / 0.04f, 0.02f / 0.04f, -std::sqrt(0.0008f) / 0.04f}},
      // ... and by 0.03 on both it passes the corner by, on to the ball behind.
      {"just past a rounded corner", {0.49f, 0.49f, 0}, {0, 0, 1}, 100, "far", 10.0f - std::sqrt(1.0f - 0.4802f),
       {0.49f, 0.49f, -std::sqrt(1.0f - 0.4802f)}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, LayerBits::All(), hit);
    EXPECT_EQ(NameOf(hit.collider), c.expected) << c.what;
    EXPECT_EQ(found, c.expected[0] != '\0') << c.what;
    // Rows for a miss hold only filler for distance and normal. The null test also protects the
    // dereference below, since a failed EXPECT does not end the loop.
    if (!found || hit.collider == nullptr) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    ExpectNear(hit.normal, c.normal, 1e-3f, c.what);
    // The direction must be normalised here: with {0, 0, 7} the bare product would put the point
    // at z = 31.5 instead of 4.5.
    ExpectNear(hit.point, c.origin + c.direction.normalized() * c.distance, 1e-3f, c.what);
    EXPECT_EQ(hit.node, &hit.collider->node()) << c.what;
  }
}

// The three unit boxes lie on one line, so the first hit shows which layers were let through. The
// overlap sphere spans z = 2 to 10 and touches all three, which leaves the mask alone to decide
// its list.
TEST_F(PhysicsQuery, LayersFilterEveryQueryKind) {
  Place(engine, "one", {0, 0, 3}, Collider::Box{}, 1);
  Place(engine, "two", {0, 0, 6}, Collider::Box{}, 2);
  Place(engine, "three", {0, 0, 9}, Collider::Box{}, 3);

  struct Case {
    LayerBits layers;
    const char* firstHit;
    std::vector<std::string> overlapping;  // sorted
  };
  const Case cases[] = {
      {LayerBits::All(), "one", {"one", "three", "two"}},
      {LayerBits::Of(2) | LayerBits::Of(3), "two", {"three", "two"}},
      {LayerBits::Of(3), "three", {"three"}},
      {LayerBits::Of(0), "", {}},
      {LayerBits::None(), "", {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, c.layers, hit);
    EXPECT_EQ(NameOf(hit.collider), c.firstHit) << "ray, mask " << c.layers.bits;
    Physics::SphereCast({0, 0, -2}, 0.3f, {0, 0, 1}, 100, c.layers, hit);
    EXPECT_EQ(NameOf(hit.collider), c.firstHit) << "sphere cast, mask " << c.layers.bits;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 4.0f, c.layers)), c.overlapping) << "overlap, mask " << c.layers.bits;
  }

  // The layer is read at query time: moving an entity to another layer counts at once.
  Collider& one = *engine.Find("one")->Get<Collider>();
  one.entity().SetLayer(3);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 4.0f, LayerBits::Of(3))), (std::vector<std::string>{"one", "three"}));
}

TEST_F(PhysicsQuery, InactiveEntitiesAndDisabledCollidersAreOutOfTheWorld) {
  Entity& parent = engine.CreateEntity("parent");
  Entity& child = engine.CreateEntity("child", &parent.node());
  child.node().SetLocalPosition({0, 0, 5});
  Collider& collider = child.Add<Collider>(Collider::Sphere{{}, 1.0f});
  Place(engine, "back", {0, 0, 10}, Collider::Sphere{{}, 1.0f});

  struct Step {
    const char* what;
    // Plain function pointers: the lambdas below can't capture, so whatever a step changes has to
    // come in as an argument.
    void (*change)(Entity& parent, Entity& child, Collider& collider);
    const char* firstHit;
    bool overlapsAtFive;
  };
  const Step steps[] = {
      {"all live", [](Entity&, Entity&, Collider&) {}, "child", true},
      {"entity deactivated", [](Entity&, Entity& c, Collider&) { c.SetActive(false); }, "back", false},
      {"entity active again", [](Entity&, Entity& c, Collider&) { c.SetActive(true); }, "child", true},
      {"collider disabled", [](Entity&, Entity&, Collider& c) { c.SetEnabled(false); }, "back", false},
      {"collider enabled", [](Entity&, Entity&, Collider& c) { c.SetEnabled(true); }, "child", true},
      {"parent deactivated", [](Entity& p, Entity&, Collider&) { p.SetActive(false); }, "back", false},
      {"moved while inactive, then back", [](Entity& p, Entity& c, Collider&) {
         c.node().SetLocalPosition({0, 0, 7});
         p.SetActive(true);
       }, "child", false},
  };
  // Steps build on each other and can't be reordered. The last one, for instance, needs the parent
  // that the step before it deactivated.
  for (const Step& s : steps) {
    s.change(parent, child, collider);
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBits::All(), hit);
    EXPECT_EQ(NameOf(hit.collider), s.firstHit) << s.what;
    EXPECT_EQ(!Physics::OverlapSphere({0, 0, 5}, 0.5f, LayerBits::All()).empty(), s.overlapsAtFive) << s.what;
  }
  RaycastHit hit;
  Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBits::All(), hit);
  // The child moved to z = 7 while out of the world, and its radius is 1, so the ray meets it at
  // 6. For the same reason the probe at z = 5, which reaches only 5.5, no longer touches it.
  EXPECT_NEAR(hit.distance, 6.0f, 1e-3f) << "the collider came back where its node is now";
  // The child and "back" are counted; the ground plane is not. DestroyImmediate lowers the count
  // without waiting for a step.
  EXPECT_EQ(world.colliderCount(), 2);
  engine.DestroyImmediate(child);
  EXPECT_EQ(world.colliderCount(), 1);
}

// The trigger spans z = 2 to 4 and the wall 5 to 7. The overlap sphere covers 3.5 to 5.5, so it
// reaches both and only the setting can drop the trigger from its list.
TEST_F(PhysicsQuery, TriggersCountOnlyWhenTheSettingSaysSo) {
  Place(engine, "zone", {0, 0, 3}, Collider::Box{{}, {2, 2, 2}}, 0, true);
  Place(engine, "wall", {0, 0, 6}, Collider::Box{{}, {2, 2, 2}});
  struct Case {
    bool hitTriggers;
    const char* firstHit;
    std::vector<std::string> overlapping;
  };
  const Case cases[] = {
      {true, "zone", {"wall", "zone"}},
      {false, "wall", {"wall"}},
  };
  for (const Case& c : cases) {
    // The queries take no argument for this; the one setting governs rays, sphere casts and
    // overlaps alike.
    Physics::queriesHitTriggers = c.hitTriggers;
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBits::All(), hit);
    EXPECT_EQ(NameOf(hit.collider), c.firstHit) << "ray, triggers " << c.hitTriggers;
    Physics::SphereCast({0, 0, -3}, 0.5f, {0, 0, 1}, 100, LayerBits::All(), hit);
    EXPECT_EQ(NameOf(hit.collider), c.firstHit) << "sphere cast, triggers " << c.hitTriggers;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 4.5f}, 1.0f, LayerBits::All())), c.overlapping)
        << "overlap, triggers " << c.hitTriggers;
  }
}

TEST_F(PhysicsQuery, QueriesSeeNodesMovedSinceTheLastStep) {
  Collider& box = Place(engine, "box", {0, 0, 5}, Collider::Box{{}, {2, 2, 2}});
  // Steps once with the box at its first position, so the cases below test a change to a collider
  // the world already knows, not its first placement.
  engine.Step(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBits::All(), hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

  // No step in between: each query brings moved colliders up to date itself.
  struct Case {
    const char* what;
    void (*change)(Node& node);
    float distance;
  };
  // Rows are cumulative. The box is 2 deep: centred at 8 its face is at 7; scaled by 3 along z it
  // reaches 3 forward, to 5; turned a quarter, its depth towards the ray is 2 again, so 7; and the
  // parent's move of -2 brings that to 5.
  const Case cases[] = {
      {"moved", [](Node& n) { n.SetPosition({0, 0, 8}); }, 7.0f},
      {"scaled", [](Node& n) { n.SetLocalScale({1, 1, 3}); }, 5.0f},
      {"rotated a quarter turn: the long side now lies across", [](Node& n) { n.SetRotation(Quat::Euler(0, 90, 0)); }, 7.0f},
      {"parent moved", [](Node& n) {
         // The lambda captures nothing, so it gets to the engine through the node.
         Entity& parent = n.entity().engine().CreateEntity("parent");
         n.SetParent(&parent.node());
         parent.node().SetPosition({0, 0, -2});
       }, 5.0f},
  };
  for (const Case& c : cases) {
    c.change(box.node());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBits::All(), hit)) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
  }
}

TEST_F(PhysicsQuery, OverlapSphereCountsOnlyRealContact) {
  // Bullet reports contacts within its margins with a positive distance; a
  // sphere just short of a collider must not list it.
  Place(engine, "box", {0, 0, 0}, Collider::Box{{}, {2, 2, 2}});
  Place(engine, "ball", {10, 0, 0}, Collider::Sphere{{}, 1.0f});
  Place(engine, "pill", {20, 0, 0}, Collider::Capsule{{}, 0.5f, 3.0f, Collider::Axis::Y});
  Place(engine, "offset", {30, 0, 0}, Collider::Sphere{{0, 2, 0}, 0.5f});

  struct Case {
    Vec3 center;
    float radius;
    const char* expected;
  };
  // Pairs lie just inside and just outside contact. At the face, x = 1, a sphere at 1.49 reaches
  // 0.99 and one at 1.51 stops at 1.01. At the edge (1, 1), centres at 1.3 and 1.4 are 0.42 and
  // 0.57 away, either side of the radius 0.5. The pill's height of 3 includes its caps, so its top
  // is at y = 1.5.
  const Case cases[] = {
      {{1.49f, 0, 0}, 0.5f, "box"},   {{1.51f, 0, 0}, 0.5f, ""},      // face
      {{1.3f, 1.3f, 0}, 0.5f, "box"}, {{1.4f, 1.4f, 0}, 0.5f, ""},    // edge
      {{0, 0, 0}, 0.1f, "box"},                                       // wholly inside
      {{11.49f, 0, 0}, 0.5f, "ball"}, {{11.51f, 0, 0}, 0.5f, ""},
      {{20, 1.99f, 0}, 0.5f, "pill"}, {{20, 2.01f, 0}, 0.5f, ""},     // cap
      {{20.99f, 0, 0}, 0.5f, "pill"}, {{21.01f, 0, 0}, 0.5f, ""},     // side
      {{30, 2, 0}, 0.1f, "offset"},   {{30, 0, 0}, 1.0f, ""},          // the centre offset counts
      {{5, 0, 0}, 0.0f, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    if (c.expected[0] != '\0') expected.push_back(c.expected);
    EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius, LayerBits::All())), expected)
        << "sphere at (" << c.center.x << ", " << c.center.y << ") radius " << c.radius;
  }
  // A sphere around everything lists each collider once.
  EXPECT_EQ(Names(Physics::OverlapSphere({15, 0, 0}, 30.0f, LayerBits::All())),
            (std::vector<std::string>{"ball", "box", "offset", "pill"}));
  std::vector<Collider*> copy;
  // This overload fills the caller's vector and returns the number of colliders found.
  EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 1.0f, LayerBits::All(), copy), 1);
  EXPECT_EQ(NameOf(copy[0]), "ball");
}

TEST_F(PhysicsQuery, SphereCastReportsTravelAndSkipsWhatItStartsIn) {
  Place(engine, "start", {0, 0, 0}, Collider::Box{{}, {2, 2, 2}});
  Place(engine, "wall", {0, 0, 5}, Collider::Box{{}, {4, 4, 1}});
  Place(engine, "edge", {1.4f, 0, 10}, Collider::Sphere{{}, 0.5f});

  struct Case {
    const char* what;
    Vec3 origin;
    float radius;
    Vec3 direction;
    const char* expected;
    // How far the sphere's centre travels, not how far away the contact is: with radius 0.5 it
    // stops at z = 4, while the wall's face is at 4.5.
    float distance;
    Vec3 point;
  };
  // The side ball is 1.4 off the path: radii 0.5 + 0.5 fall short of that, 1.0 + 0.5 don't. Then z
  // = 10 - 0.5385 = 9.4615, which is 3.4615 from the start at 6. That wider sphere also starts
  // inside the wall, which ends at z = 5.5, so the wall is skipped like the start box.
  const Case cases[] = {
      {"starts inside one box, stops at the wall", {0, 0, 0}, 0.5f, {0, 0, 1}, "wall", 4.0f, {0, 0, 4.5f}},
      {"too narrow for the side ball", {0, 0, 6}, 0.5f, {0, 0, 1}, "", 0.0f, {}},
      // touches when the centres are 1.5 apart: z = 10 - sqrt(1.5^2 - 1.4^2)
      {"wide enough to touch the side ball", {0, 0, 6}, 1.0f, {0, 0, 1}, "edge", 3.4615f, {}},
      {"backwards out of the start box finds nothing", {0, 0, 0}, 0.5f, {0, 0, -1}, "", 0.0f, {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Physics::SphereCast(c.origin, c.radius, c.direction, 20, LayerBits::All(), hit);
    EXPECT_EQ(NameOf(hit.collider), c.expected) << c.what;
    EXPECT_EQ(found, c.expected[0] != '\0') << c.what;
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
    // Only the wall's row gives a contact point; the side ball's row leaves it zero.
    if (std::string(c.expected) == "wall") ExpectNear(hit.point, c.point, 0.02f, c.what);
  }
}

TEST_F(PhysicsQuery, DegenerateCastsFindNothing) {
  Place(engine, "box", {0, 0, 5}, Collider::Box{});
  // One hit serves all the failing casts, so the null check after them shows that none of them
  // wrote a collider into it. The successful cast has to stay below that check.
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::zero(), 100, LayerBits::All(), hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0, LayerBits::All(), hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -5, LayerBits::All(), hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, NAN, LayerBits::All(), hit));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, Vec3::zero(), 100, LayerBits::All(), hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1.0f, LayerBits::All()).empty());
  EXPECT_EQ(hit.collider, nullptr);
  // A sphere cast of radius 0 is a ray.
  EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, 100, LayerBits::All(), hit));
  // The radius adds nothing, so the travel is the full 4.5 to the near face of the unit box at z =
  // 5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsQuery, TheGroundPlaneIsNoCollider) {
  // With the ground switched off the two checks below would pass without proving anything, so the
  // test stops here in that case.
  ASSERT_TRUE(world.groundEnabled());
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 100, LayerBits::All(), hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3.0f, LayerBits::All()).empty());
}

// A level's pools: obstacles and pickups shown along the road, moved, hidden
// again, thousands of times. The query tree must stay about as shallow as a
// balanced one (8 levels for these 160), so that a walk of it never needs
// more room than the 64 entries Bullet keeps for it without allocating, and
// queries still find exactly what is shown.
TEST_F(PhysicsQuery, PooledCollidersKeepTheQueryTreeShallow) {
  constexpr int kPool = 160;
  std::vector<Entity*> pool;
  // Filled hidden when the level is built, as the game's pools are.
  Template fill{"pool", [&](Entity& root) {
                  for (int i = 0; i < kPool; ++i) {
                    Entity& e = engine.CreateEntity(i % 2 == 0 ? "crate" : "pack", &root.node());
                    e.SetActive(false);
                    if (i % 2 == 0)
                      e.Add<Collider>(Collider::Box{{}, {1, 1, 1}});
                    else
                      e.Add<Collider>(Collider::Sphere{{}, 0.5f}, true);
                    pool.push_back(&e);
                  }
                }};
  engine.Instantiate(fill);
  engine.Step(0.02f);
  int deepest = 0;
  for (int cycle = 0; cycle < 3000; ++cycle) {
    // 37 and 160 share no factor, so 160 cycles in a row visit every slot once, in scattered
    // order: 0, 37, 74, 111, 148, 25 and so on.
    Entity& shown = *pool[static_cast<size_t>(cycle * 37 % kPool)];
    const float z = static_cast<float>(cycle) * 2.0f;
    shown.node().SetPosition({static_cast<float>(cycle % 5) - 2.0f, 0.5f, z});
    shown.SetActive(true);
    engine.Step(0.02f);
    // The second move happens while the collider is live, so the tree has to handle a shift as
    // well as a showing and a hiding.
    shown.node().SetPosition({static_cast<float>(cycle % 5) - 2.0f, 0.5f, z + 1.0f});
    engine.Step(0.02f);
    if (cycle % 3 != 0) shown.SetActive(false);  // a third stay out on the road a while
    // Hides what was shown 30 cycles earlier: cycle 30 hides slot 0, from cycle 0. As 30 is a
    // multiple of 3, this picks exactly the entities left out by the line above, long before their
    // slot comes round again after 160 cycles.
    if (cycle % 3 == 0 && cycle >= 30) pool[static_cast<size_t>((cycle - 30) * 37 % kPool)]->SetActive(false);
    // Sampled in every cycle, because a tree that grew deep for a while and recovered would pass a
    // check made only at the end.
    deepest = std::max(deepest, world.queryTreeDepth());
  }
  // Four times the balanced depth of 8, and half of the 64 entries a walk has room for.
  EXPECT_LE(deepest, 32);
  // Ten should remain: those shown in cycles 2970, 2973 and so on to 2997, whose hiding would fall
  // in cycle 3000 or later. The world's count has to match, so hidden colliders may not linger in
  // it.
  int live = 0;
  for (Entity* e : pool) live += e->activeSelf() ? 1 : 0;
  EXPECT_EQ(world.colliderCount(), live);
  // What is shown is found where it is, and only that.
  Entity& kept = *pool[static_cast<size_t>(2997 * 37 % kPool)];
  // Cycle 2997 is the last multiple of 3, and its slot is 110889 % 160 = 9, a "pack". The entity
  // shown before it that is still out lies 6 units back along z, far beyond the 0.1 probe.
  ASSERT_TRUE(kept.activeSelf());
  EXPECT_EQ(Names(Physics::OverlapSphere(kept.node().position(), 0.1f, LayerBits::All())),
            std::vector<std::string>{kept.name()});
}
