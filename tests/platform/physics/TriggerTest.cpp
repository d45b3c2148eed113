/*
 * Checks trigger enters end to end: an Engine with a physics world is stepped while the tests
 * move, deactivate or destroy entities. The listeners on both sides of a pair write into one
 * shared journal, and each test compares that journal with an exact list, so order and repeats
 * matter as much as content. A test places its entities first, then steps, then reads the journal.
 * The order of creation is part of the setup, because the expected lines follow it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

using Journal = std::vector<std::string>;

namespace {

// Notes "<hearer><<other>" for every enter it hears, then runs an optional reaction.
class EnterLog : public Behaviour {
 public:
  // The journal is held by reference, so it must outlive every step in which this listener can
  // hear something. The default reaction is empty and leaves a plain logger.
  EnterLog(Journal& journal, std::function<void(EnterLog&, Collider&)> react = {})
      : journal_(journal), react_(std::move(react)) {}

 protected:
  void OnTriggerEnter(Collider& other) override {
    journal_.push_back(entity().name() + "<" + other.entity().name());
    // Calling an empty std::function throws, hence the test. The line is written before the
    // reaction runs and no member is read after it, because a reaction may destroy this very
    // entity.
    if (react_) react_(*this, other);
  }

 private:
  Journal& journal_;
  std::function<void(EnterLog&, Collider&)> react_;
};

class Triggers : public ::testing::Test {
 protected:
  void SetUp() override { world.SetGround(false); }

  // Creates, places and equips an entity in one go, so its collider is already in position at the
  // next step. The engine keeps the entity; callers only get a reference.
  template <class Shape>
  Entity& Make(const char* name, Vec3 position, Shape shape, bool isTrigger,
               std::function<void(EnterLog&, Collider&)> react = {}) {
    Entity& e = engine.CreateEntity(name);
    e.node().SetPosition(position);
    e.Add<Collider>(shape, isTrigger);
    e.Add<EnterLog>(journal, std::move(react));
    return e;
  }
  // The box is given by its full size, so its faces lie at -1 and 1. A ball of radius 0.5 on the x
  // axis therefore touches it while its centre is within 1.5 of the origin.
  Entity& Zone(std::function<void(EnterLog&, Collider&)> react = {}) {
    return Make("zone", {0, 0, 0}, Collider::Box{{}, {2, 2, 2}}, true, std::move(react));
  }
  Entity& Ball(const char* name, Vec3 position, std::function<void(EnterLog&, Collider&)> react = {}) {
    return Make(name, position, Collider::Sphere{{}, 0.5f}, false, std::move(react));
  }
  // Swapping empties the shared journal, so each expectation sees the enters of its own step only.
  Journal StepAndTake() {
    engine.Step(0.02f);
    Journal j;
    j.swap(journal);
    return j;
  }

  // The initializer of world uses engine, so engine has to be declared before it.
  Engine engine;
  PhysicsWorld& world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  Journal journal;
};

}  // namespace

TEST_F(Triggers, AnEntryIsHeardOnceAndAgainAfterLeavingAndComingBack) {
  Zone();
  Entity& ball = Ball("ball", {5, 0, 0});
  struct Step {
    const char* what;
    float x;  // the ball's position before the step
    Journal expected;
  };
  // The rows are one continuous story: each result depends on where the row before left the ball.
  // At 1.49 the ball reaches in to 0.99 and still touches; at 1.52 it ends at 1.02, a gap of 0.02.
  // The new enter at 1.2 proves that this small gap counted as leaving, since leaving itself is
  // not journalled.
  const Step steps[] = {
      {"far away", 5.0f, {}},
      {"enters: both hear it, the trigger first", 0.0f, {"zone<ball", "ball<zone"}},
      {"stays inside", 0.3f, {}},
      {"still inside", -0.3f, {}},
      {"just touching the face", 1.49f, {}},
      {"leaves by a hair (inside Bullet's margin)", 1.52f, {}},
      {"comes back", 1.2f, {"zone<ball", "ball<zone"}},
      {"leaves far", 9.0f, {}},
      {"comes back again", -1.0f, {"zone<ball", "ball<zone"}},
  };
  for (const Step& s : steps) {
    ball.node().SetPosition({s.x, 0, 0});
    EXPECT_EQ(StepAndTake(), s.expected) << s.what;
  }
}

TEST_F(Triggers, EntersOfOneStepAreDispatchedInCreationOrder) {
  Entity& c = Ball("c", {9, 0, 0});
  Zone();
  Entity& a = Ball("a", {9, 0, 0});
  Entity& b = Ball("b", {9, 0, 0});
  // A second trigger overlapping the first: one pair, heard once on each side.
  Entity& pad = Make("pad", {9, 9, 0}, Collider::Box{}, true);
  // The three balls overlap each other at x = 9 here, but a pair without a trigger is not
  // reported.
  EXPECT_EQ(StepAndTake(), Journal{});
  // The entities are moved in another order than they were created, so the result cannot come from
  // the order of movement.
  for (Entity* e : {&b, &pad, &a, &c}) e->node().SetPosition({0.1f, 0, 0});
  // Created as c, zone, a, b, pad. Pairs are sorted by their earlier entity, then by the later
  // one, and the earlier one hears first, even when it is the ball, as in "c<zone".
  EXPECT_EQ(StepAndTake(), (Journal{"c<zone", "zone<c", "c<pad", "pad<c", "zone<a", "a<zone", "zone<b", "b<zone",
                                    "zone<pad", "pad<zone", "a<pad", "pad<a", "b<pad", "pad<b"}));
}

TEST_F(Triggers, DeactivatedCollidersLeaveTheTracking) {
  Entity& zone = Zone();
  Entity& ball = Ball("ball", {0, 0, 0});
  ball.SetActive(false);
  EXPECT_EQ(StepAndTake(), Journal{}) << "inactive inside: no enter";
  ball.SetActive(true);
  EXPECT_EQ(StepAndTake(), (Journal{"zone<ball", "ball<zone"}));
  ball.SetActive(false);
  EXPECT_EQ(StepAndTake(), Journal{});
  // The ball has not moved; becoming active again is enough for a new enter.
  ball.SetActive(true);
  EXPECT_EQ(StepAndTake(), (Journal{"zone<ball", "ball<zone"})) << "back from inactive is a new entry";
  zone.SetActive(false);
  ball.node().SetPosition({5, 0, 0});
  EXPECT_EQ(StepAndTake(), Journal{});
  ball.node().SetPosition({0, 0, 0});
  EXPECT_EQ(StepAndTake(), Journal{}) << "an inactive trigger hears nothing";
  // The ball is back at the origin, inside the zone, so once the zone is active only the disabled
  // collider can explain the silence.
  ball.Get<Collider>()->SetEnabled(false);
  zone.SetActive(true);
  EXPECT_EQ(StepAndTake(), Journal{}) << "a disabled collider is not found";
}

// Each case needs its own engine, so this one runs without the fixture.
TEST(TriggerDispatch, DestroyingCollidersDuringTheDispatchIsSafe) {
  struct Case {
    const char* what;
    const char* destroyer;  // the entity whose listener destroys
    bool destroysOther;     // the collider it heard about, or its own entity
    Journal expected;
    std::vector<const char*> survivors;
  };
  // Two pairs are due, zone with a, then zone with b. A destroyed entity neither hears nor is
  // heard from that moment on: when the zone destroys a, the line "a<zone" is dropped, but the
  // pair with b still runs in full or in part, depending on who is left.
  const Case cases[] = {
      {"the trigger destroys each entering ball", "zone", true, {"zone<a", "zone<b"}, {"zone"}},
      {"the trigger destroys itself on the first", "zone", false, {"zone<a"}, {"a", "b"}},
      {"a ball destroys the trigger", "a", true, {"zone<a", "a<zone"}, {"a", "b"}},
      {"a ball destroys itself", "a", false, {"zone<a", "a<zone", "zone<b", "b<zone"}, {"zone", "b"}},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.AddSubsystem(std::make_unique<PhysicsWorld>()).SetGround(false);
    Journal journal;
    auto make = [&](const char* name, Vec3 at, bool isTrigger) {
      Entity& e = engine.CreateEntity(name);
      e.node().SetPosition(at);
      e.Add<Collider>(Collider::Sphere{{}, 0.5f}, isTrigger);
      std::function<void(EnterLog&, Collider&)> react;
      if (std::string(name) == c.destroyer)
        react = [&engine, destroysOther = c.destroysOther](EnterLog& self, Collider& other) {
          engine.DestroyImmediate(destroysOther ? other.entity() : self.entity());
        };
      e.Add<EnterLog>(journal, react);
    };
    make("zone", {0, 0, 0}, true);
    make("a", {0.2f, 0, 0}, false);
    make("b", {-0.2f, 0, 0}, false);
    engine.Step(0.02f);
    EXPECT_EQ(journal, c.expected) << c.what;
    journal.clear();
    engine.Step(0.02f);  // the next step sees no stale pair
    engine.Step(0.02f);
    EXPECT_EQ(journal, Journal{}) << c.what;
    std::vector<const char*> alive;
    // Names are looked up in the order the survivors are listed, so the two lists can be compared
    // index by index.
    for (const char* name : {"zone", "a", "b"})
      if (engine.Find(name) != nullptr) alive.push_back(name);
    EXPECT_EQ(alive.size(), c.survivors.size()) << c.what;
    for (size_t i = 0; i < alive.size() && i < c.survivors.size(); ++i) EXPECT_STREQ(alive[i], c.survivors[i]) << c.what;
  }
}

TEST_F(Triggers, BodiesEnterTriggers) {
  Zone();
  // A kinematic car driven by its node, and a dynamic crate falling in from above.
  Entity& car = Ball("car", {-5, 0, 0});
  car.Add<PhysicsBody>(1.0f, true);
  Entity& crate = Make("crate", {0, 3, 0}, Collider::Box{{}, {0.5f, 0.5f, 0.5f}}, false);
  crate.Add<PhysicsBody>();
  Journal heard;
  // The car gets within 1.5 of the centre at about i = 35, or 0.7 s. The crate's underside starts
  // at 2.75 and has 1.75 to fall to the zone's top, which it must do sooner for the expected
  // order. The car ends at x = 0.9, still inside, and must not be heard twice.
  for (int i = 0; i < 60; ++i) {
    car.node().SetPosition({-5.0f + 0.1f * static_cast<float>(i), 0, 0});
    Journal j = StepAndTake();
    heard.insert(heard.end(), j.begin(), j.end());
  }
  EXPECT_LT(crate.node().position().y, 0.0f) << "the crate fell through the trigger";
  EXPECT_EQ(heard, (Journal{"zone<crate", "crate<zone", "zone<car", "car<zone"}));
}

TEST_F(Triggers, CollidersOfOneEntityDoNotTriggerEachOther) {
  Entity& both = Zone();
  both.Add<Collider>(Collider::Sphere{{}, 0.5f});
  EXPECT_EQ(StepAndTake(), Journal{});
  // The ball overlaps both colliders of the zone entity, yet one pair of lines is expected.
  Ball("ball", {0, 0, 0});
  EXPECT_EQ(StepAndTake(), (Journal{"zone<ball", "ball<zone"}));
}
