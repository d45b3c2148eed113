#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class Bodies : public ::testing::Test {
 protected:
  PhysicsBody& Body(Vec3 position, float mass = 1.0f, bool isKinematic = false) {
    Entity& e = engine.CreateEntity("body");
    e.node().SetPosition(position);
    e.Add<Collider>(Collider::Sphere{{}, 0.5f});
    return e.Add<PhysicsBody>(mass, isKinematic);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) engine.Step(0.02f);
  }

  Engine engine;
  PhysicsWorld& world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
};

}  // namespace

TEST_F(Bodies, DynamicBodiesFallOntoTheGroundPlane) {
  struct Case {
    const char* what;
    bool ground;
    float height;
    Collider::Box box;  // the falling shape
    float restY;        // where its node comes to rest; NAN when it falls through
  };
  const Case cases[] = {
      {"cube onto the default ground", true, 0.0f, {}, 0.5f},
      {"off-centre box onto a raised ground", true, 1.0f, {{0, 0.5f, 0}, {1, 1, 1}}, 1.0f},
      {"no ground: falls on", false, 0.0f, {}, NAN},
  };
  for (const Case& c : cases) {
    world.SetGround(c.ground, c.height);
    Entity& e = engine.CreateEntity(c.what);
    e.node().SetPosition({0, 4, 0});
    e.Add<Collider>(c.box);
    PhysicsBody& body = e.Add<PhysicsBody>();
    Run(3.0f);
    float y = e.node().position().y;
    if (std::isnan(c.restY)) {
      EXPECT_LT(y, -30.0f) << c.what;
      EXPECT_LT(body.velocity().y, -25.0f) << c.what;
    } else {
      EXPECT_NEAR(y, c.restY, 0.03f) << c.what;
      EXPECT_NEAR(body.velocity().magnitude(), 0.0f, 0.05f) << c.what;
    }
    engine.DestroyImmediate(e);
  }
}

TEST_F(Bodies, ExplosionImpulsePushesAwayWithLinearFalloffAtOnce) {
  world.SetGravity(Vec3::zero());
  struct Case {
    const char* what;
    Vec3 position;
    float mass;
    float upwards;
    Vec3 velocity;  // right after the impulse: strength 10, radius 10, from the origin
  };
  const float s5 = std::sqrt(5.0f);
  const Case cases[] = {
      {"near, along x", {2, 0, 0}, 1.0f, 0.0f, {8, 0, 0}},
      {"halfway, behind", {0, 0, -5}, 1.0f, 0.0f, {0, 0, -5}},
      {"oblique", {0, 3, 4}, 1.0f, 0.0f, {0, 3, 4}},  // falloff 0.5 of 10 along (0, .6, .8)
      {"heavier moves less", {2, 0, 0}, 2.0f, 0.0f, {4, 0, 0}},
      {"lifted by the upwards modifier", {2, 0, 0}, 1.0f, 1.0f, {8 * 2 / s5, 8 / s5, 0}},
      {"at the very centre: straight up", {0, 0, 0}, 1.0f, 0.0f, {0, 10, 0}},
      {"beyond the radius", {10.5f, 0, 0}, 1.0f, 0.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    PhysicsBody& body = Body(c.position, c.mass);
    body.AddExplosionForce(10.0f, Vec3::zero(), 10.0f, c.upwards, PhysicsBody::ForceMode::Impulse);
    ExpectNear(body.velocity(), c.velocity, 1e-4f, c.what);
    engine.DestroyImmediate(body.entity());
  }
}

TEST_F(Bodies, ExplosionForceActsThroughTheNextStep) {
  world.SetGravity(Vec3::zero());
  PhysicsBody& body = Body({0, 0, 5}, 2.0f);
  // A continuous force, as the breakable pieces use: 500 N at falloff 0.95.
  body.AddExplosionForce(500.0f, Vec3::zero(), 100.0f, 0.0f, PhysicsBody::ForceMode::Force);
  ExpectNear(body.velocity(), Vec3::zero(), 1e-6f, "nothing before the step");
  engine.Step(0.02f);
  ExpectNear(body.velocity(), {0, 0, 500.0f * 0.95f / 2.0f * 0.02f}, 1e-3f, "one step of acceleration");
  Vec3 after = body.velocity();
  engine.Step(0.02f);
  ExpectNear(body.velocity(), after, 1e-4f, "the force does not carry over");
  EXPECT_GT(body.position().z, 5.0f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirNodesAndIgnoreForces) {
  PhysicsBody& car = Body({0, 2, 0}, 1.0f, true);
  Entity& crate = engine.CreateEntity("crate");
  crate.node().SetPosition({3, 2, 0});
  crate.Add<Collider>(Collider::Box{});
  PhysicsBody& pushed = crate.Add<PhysicsBody>();
  pushed.SetUseGravity(false);
  car.AddForce({100, 0, 0});
  car.AddExplosionForce(100, {-1, 2, 0}, 5, 0, PhysicsBody::ForceMode::Impulse);
  for (int i = 1; i <= 50; ++i) {
    car.SetPosition({0.1f * static_cast<float>(i), 2, 0});  // 5 m/s along x
    engine.Step(0.02f);
  }
  ExpectNear(car.position(), {5, 2, 0}, 1e-5f, "only the node moves it");
  ExpectNear(car.velocity(), {5, 0, 0}, 1e-3f, "its velocity is the one its motion implies");
  EXPECT_GT(pushed.position().x, 5.4f) << "it pushed the crate ahead of it";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, LayerBits::All(), hit));
  EXPECT_EQ(hit.collider, car.Get<Collider>());
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

  // Made dynamic (as a switched-off ragdoll is), it falls.
  car.SetKinematic(false);
  Run(0.5f);
  EXPECT_LT(car.position().y, 1.0f);
}

TEST_F(Bodies, PoseAndVelocityRoundTrip) {
  world.SetGravity(Vec3::zero());
  world.SetGround(false);
  PhysicsBody& body = Body({0, 0, 0});
  // Half a turn a second about y, and 1 m/s along x: one second later.
  body.SetAngularVelocity({0, 3.14159265f, 0});
  body.SetVelocity({1, 0, 0});
  Run(1.0f);
  ExpectNear(body.position(), {1, 0, 0}, 1e-3f, "moved");
  EXPECT_LT(Quat::Angle(body.rotation(), Quat::AngleAxis(180, Vec3::up())), 0.5f);

  // Moving the node by hand teleports the body and keeps its velocity.
  body.SetPosition({10, 0, 0});
  Run(0.5f);
  ExpectNear(body.position(), {10.5f, 0, 0}, 1e-3f, "teleported");

  // Velocities set while out of the world are there when it comes back.
  body.entity().SetActive(false);
  body.SetVelocity({0, 0, 2});
  body.SetAngularVelocity(Vec3::zero());
  ExpectNear(body.velocity(), {0, 0, 2}, 1e-6f, "kept while inactive");
  body.entity().SetActive(true);
  Run(0.5f);
  ExpectNear(body.position(), {10.5f, 0, 1}, 1e-3f, "set while inactive");
}

TEST_F(Bodies, ScalingABodysNodeResizesItsShape) {
  // A crate whose node is at the middle of its bottom face.
  Entity& e = engine.CreateEntity("crate");
  e.node().SetPosition({0, 0.2f, 0});
  e.Add<Collider>(Collider::Box{{0, 0.5f, 0}, {1, 1, 1}});
  e.Add<PhysicsBody>();
  Run(0.5f);
  EXPECT_NEAR(e.node().position().y, 0.0f, 0.02f);
  // Twice the size: queries see it at once, and it still rests on its bottom
  // face (the scaled centre moved up with it).
  e.node().SetLocalScale({2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerBits::All(), hit));
  EXPECT_NEAR(hit.point.y, e.node().position().y + 2.0f, 1e-3f);
  Run(1.0f);
  EXPECT_NEAR(e.node().position().y, 0.0f, 0.02f);
}

// A body collides with its one centred collider's primitive itself, and with a
// compound once it has more colliders or an off-centre one: every mix must
// stack, also across a switch from one kind to the other while it is live.
TEST_F(Bodies, BodiesStackWhateverTheirShapeIsMadeOf) {
  struct Case {
    const char* what;
    Collider::Box lower, upper;  // unit cubes, centred or with the node at their bottom face
    bool secondColliderComesAndGoes;  // on the upper body, while it rests on the lower one
    float upperRestY;
  };
  const Case cases[] = {
      {"centred on centred", {}, {}, false, 1.5f},
      {"centred on off-centre", {{0, 0.5f, 0}, {1, 1, 1}}, {}, false, 1.5f},
      {"off-centre on centred", {}, {{0, 0.5f, 0}, {1, 1, 1}}, false, 1.0f},
      {"centred, a compound for a while, centred again", {}, {}, true, 1.5f},
  };
  for (const Case& c : cases) {
    Entity& lower = engine.CreateEntity("lower");
    lower.node().SetPosition({0, 0.5f - c.lower.center.y, 0});
    lower.Add<Collider>(c.lower);
    lower.Add<PhysicsBody>();
    Entity& upper = engine.CreateEntity("upper");
    upper.node().SetPosition({0, 3.0f, 0});
    upper.Add<Collider>(c.upper);
    upper.Add<PhysicsBody>();
    Run(2.0f);
    if (c.secondColliderComesAndGoes) {
      Collider& extra = upper.Add<Collider>(Collider::Sphere{{0, 0, 0}, 0.2f});
      Run(0.5f);
      EXPECT_NEAR(upper.node().position().y, c.upperRestY, 0.04f) << c.what << ", as a compound";
      engine.DestroyImmediate(extra);
    }
    Run(1.0f);
    EXPECT_NEAR(lower.node().position().y, 0.5f - c.lower.center.y, 0.03f) << c.what;
    EXPECT_NEAR(upper.node().position().y, c.upperRestY, 0.04f) << c.what;
    EXPECT_NEAR(upper.node().position().x, 0.0f, 0.05f) << c.what;
    engine.DestroyImmediate(lower);
    engine.DestroyImmediate(upper);
  }
}

// A template's hidden colliders and bodies get their world records when it is
// built: shown later they take the shape their fields have by then, and one
// destroyed without ever being shown gives its record back for the next.
TEST_F(Bodies, HiddenPartsOfATemplateShowWithTheirShapeOrGoAwayUnseen) {
  Template crate{"crate", [&](Entity& root) {
                   Entity& loose = engine.CreateEntity("loose", &root.node());
                   loose.SetActive(false);
                   loose.node().SetLocalPosition({0, 2, 0});
                   loose.Add<Collider>().SetBox({}, {2, 2, 2});
                   loose.Add<PhysicsBody>();
                 }};
  Entity& first = engine.Instantiate(crate);
  Entity& unseen = engine.Instantiate(crate);
  engine.Step(0.02f);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerBits::All(), hit)) << "hidden: out of the world";
  engine.Destroy(unseen);
  engine.Step(0.02f);

  Entity& loose = *first.FindChild("loose");
  loose.SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerBits::All(), hit));
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
  Run(2.0f);
  EXPECT_NEAR(loose.node().position().y, 1.0f, 0.03f) << "falls and rests on the ground";

  Entity& again = engine.Instantiate(crate);
  again.node().SetPosition({5, 0, 0});
  again.FindChild("loose")->SetActive(true);
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, LayerBits::All(), hit));
  EXPECT_EQ(&hit.collider->entity(), again.FindChild("loose"));
}

// A kinematic body (a car, an enemy) whose one collider sits off its node
// collides with that primitive where it is, and reports its node's velocity.
TEST_F(Bodies, AnOffCentreKinematicBodyPushesWithItsShapeAndMovesAsItsNode) {
  Entity& arm = engine.CreateEntity("arm");
  arm.node().SetPosition({0, 2, 0});
  arm.Add<Collider>(Collider::Box{{0, 0, 2}, {1, 1, 1}});  // two units ahead of its node
  PhysicsBody& body = arm.Add<PhysicsBody>(1.0f, true);
  auto crate = [&](const char* name, Vec3 at) -> PhysicsBody& {
    Entity& e = engine.CreateEntity(name);
    e.node().SetPosition(at);
    e.Add<Collider>(Collider::Box{});
    PhysicsBody& b = e.Add<PhysicsBody>();
    b.SetUseGravity(false);
    return b;
  };
  PhysicsBody& ahead = crate("in the box's way", {3, 2, 2});
  PhysicsBody& beside = crate("in the node's way only", {3, 2, 0});
  for (int i = 1; i <= 50; ++i) {
    arm.node().SetPosition({0.1f * static_cast<float>(i), 2, 0});  // 5 m/s along x
    engine.Step(0.02f);
  }
  EXPECT_GT(ahead.position().x, 5.4f) << "pushed by the box";
  ExpectNear(beside.position(), {3, 2, 0}, 1e-3f, "the node passes through it");
  ExpectNear(body.velocity(), {5, 0, 0}, 1e-3f, "moving");

  // Turning on the spot: the box sweeps round, the node stays.
  for (int i = 1; i <= 10; ++i) {
    arm.node().SetRotation(Quat::Euler(0, 3.0f * static_cast<float>(i), 0));
    engine.Step(0.02f);
  }
  ExpectNear(body.velocity(), {0, 0, 0}, 1e-3f, "turning on the spot");
}
