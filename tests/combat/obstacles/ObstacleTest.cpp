// Obstacles on the road: the pool of the three real obstacle templates, where
// they are placed, what a car driving into one breaks and takes, their return
// to the pool behind the convoy and their repair when placed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "combat/Breakable.h"
#include "combat/Obstacle.h"
#include "combat/ObstacleManager.h"
#include "combat/obstacles/ObstaclesFixture.h"
#include "convoy/IDamageable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RaycastHit.h"
#include "support/VecExpect.h"

namespace {

using Kind = ObstacleManager::obstacleType;

constexpr int kObstacleLayer = 11;
constexpr int kFragmentLayer = 13;
constexpr int kDamage = 25;

class Obstacles : public ObstaclesFixture {
 protected:
  ObstacleManager* manager = nullptr;

  void SetUp() override {
    ObstaclesFixture::SetUp();
    manager = &engine->CreateEntity("Obstacles").Add<ObstacleManager>();
    manager->obstacleTemplates = {&Data("Barrier"), &Data("Cone"), &Data("Barrel")};
    manager->limit = {-3, 3};
    manager->obstacleDamage = kDamage;
    Frames(1);
  }

  // Every obstacle the manager made, free or not.
  std::vector<Obstacle*> All() {
    std::vector<Obstacle*> all;
    for (Node* child : manager->node().children())
      if (Obstacle* o = child->entity().Get<Obstacle>()) all.push_back(o);
    return all;
  }
  // One free obstacle of that kind, placed at `at` (x, 0, z); the others stay free.
  Obstacle& Place(Kind kind, float x, float z) {
    for (Obstacle* o : manager->obstaclePool)
      if (o->myType == kind) {
        o->Spawn({x, 0, z});
        return *o;
      }
    ADD_FAILURE() << "no free obstacle of that kind";
    return *manager->obstaclePool.front();
  }
  // A car of the game's own data: a kinematic body on the car layer.
  Entity& MakeCar() { return engine->Instantiate(Data("Car MachineGun")); }
  static std::vector<PhysicsBody*> Fragments(const Breakable& piece) {
    std::vector<PhysicsBody*> bodies;
    piece.breaked->GetAllInChildren(bodies, true);
    return bodies;
  }
  static bool Whole(const Breakable& piece) { return piece.solid->activeSelf() && !piece.breaked->activeSelf(); }
};

// Notes the damage it takes; a damageable that is not a car.
class Dummy : public Behaviour, public Vantor::HealthSystem::IDamageable {
 public:
  std::vector<int> hits;
  void OnDamage(int32_t damage) override { hits.push_back(damage); }
};

}  // namespace

TEST_F(Obstacles, ThreeTemplatesMakeNineHiddenObstaclesAndATenthRequestPlacesNothing) {
  std::vector<Obstacle*> all = All();
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(manager->obstaclePool, all) << "in template order, three of each";
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->myType, static_cast<Kind>(i / 3));
    EXPECT_FALSE(all[i]->entity().activeSelf());
    EXPECT_FALSE(all[i]->breakables().empty());
  }

  std::set<Obstacle*> placed;
  for (int i = 0; i < 9; ++i) {
    Obstacle* o = manager->SpawnObstacle(40.0f + static_cast<float>(i));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->entity().activeSelf());
    placed.insert(o);
  }
  EXPECT_EQ(placed.size(), 9u) << "each obstacle is handed out once";
  EXPECT_TRUE(manager->obstaclePool.empty());
  EXPECT_EQ(manager->SpawnObstacle(60.0f), nullptr);
  for (Obstacle* o : all) EXPECT_LT(o->node().position().z, 50.0f) << "nothing was moved to the tenth place";
}

TEST_F(Obstacles, ObstaclesStandWithinTheLateralLimitAtHeightZeroOnTheRequestedRoadDistance) {
  struct Case {
    Vec2 limit;
    bool spread;  // a range wide enough to see both ends come near
  };
  for (Case c : {Case{{-2, 2}, true}, Case{{1.5f, 1.5f}, false}, Case{{-3, -1}, true}}) {
    SCOPED_TRACE(c.limit.x);
    manager->limit = c.limit;
    float lowest = c.limit.y, highest = c.limit.x;
    float z = anchor->node().position().z + 20.0f;
    for (int round = 0; round < 20; ++round) {
      while (Obstacle* o = manager->SpawnObstacle(z)) {
        const Vec3 at = o->node().position();
        EXPECT_GE(at.x, c.limit.x);
        EXPECT_LE(at.x, c.limit.y);
        EXPECT_EQ(at.y, 0.0f);
        EXPECT_EQ(at.z, z);
        lowest = std::min(lowest, at.x);
        highest = std::max(highest, at.x);
      }
      MoveConvoyTo(z + 11.0f);  // every one passed: all free again
      z += 30.0f;
    }
    if (c.spread) {
      const float width = c.limit.y - c.limit.x;
      EXPECT_LT(lowest, c.limit.x + 0.1f * width);
      EXPECT_GT(highest, c.limit.y - 0.1f * width);
    }
  }
}

// The data behind the enemies' look-ahead and the fragments: every piece's
// trigger on the obstacle layer, every fragment a dynamic body on its own layer,
// and a sphere cast along the road finds a placed obstacle.
TEST_F(Obstacles, PiecesAreTriggersOnTheObstacleLayerAndTheLookAheadFindsThem) {
  for (Obstacle* o : All()) {
    for (Breakable* piece : o->breakables()) {
      const Collider* trigger = piece->Get<Collider>();
      ASSERT_NE(trigger, nullptr) << piece->entity().name();
      EXPECT_TRUE(trigger->isTrigger());
      EXPECT_EQ(piece->entity().layer(), kObstacleLayer);
      ASSERT_NE(piece->solid, nullptr);
      ASSERT_NE(piece->breaked, nullptr);
      std::vector<PhysicsBody*> fragments = Fragments(*piece);
      EXPECT_GE(fragments.size(), 3u);
      EXPECT_EQ(fragments.size(), piece->breakedStartPositions().size());
      for (PhysicsBody* f : fragments) {
        EXPECT_FALSE(f->isKinematic());
        EXPECT_EQ(f->entity().layer(), kFragmentLayer);
        EXPECT_NE(f->Get<Collider>(), nullptr);
      }
    }
  }
  float z = 30.0f;
  for (Kind kind : {Kind::barrier, Kind::cone, Kind::barrel}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Place(kind, 1.0f, z);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({1.0f, 0.5f, z - 10.0f}, 0.4f, {0, 0, 1}, 15.0f, LayerBits::Of(kObstacleLayer), hit));
    EXPECT_NEAR(hit.point.z, z, 0.7f);
    z += 30.0f;
  }
}

// A car drives through a piece: the piece shatters with its obstacle's burst
// 1 unit above it; only a barrel hurts, and once for the whole pass; the other
// pieces of the obstacle stay whole. Something that cannot take damage breaks nothing.
TEST_F(Obstacles, ACarDrivingIntoAPieceBreaksItAndOnlyABarrelHurts) {
  struct Case {
    const char* what;
    Kind kind;
    float carX;
    ParticleType burst;
    int healthAfter;
  };
  const Case cases[] = {
      {"cone", Kind::cone, 0.0f, ParticleType::Cone, 100},
      {"left half of a barrier", Kind::barrier, -0.6f, ParticleType::Barrier, 100},
      {"barrel", Kind::barrel, 0.0f, ParticleType::Barrel, 100 - kDamage},
  };
  float z = 10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Obstacle& o = Place(c.kind, 0.0f, z);
    Frames(1);
    Breakable& hitPiece = *o.breakables().front();
    Entity& car = MakeCar();
    const Car& driver = *car.Get<Car>();
    // Through the piece at convoy speed; the burst is checked the frame it breaks.
    bool broke = false;
    for (float carZ = z - 3.0f; carZ < z + 3.0f; carZ += 12.0f / 60.0f) {
      car.node().SetPosition({c.carX, 0, carZ});
      Frames(1);
      if (broke || Whole(hitPiece)) continue;
      broke = true;
      EXPECT_EQ(driver.health, c.healthAfter);
      ExpectVec(Burst(c.burst).node().position(), hitPiece.node().position() + Vec3(0, 1, 0));
      for (ParticleType other : {ParticleType::Cone, ParticleType::Barrier, ParticleType::Barrel})
        EXPECT_EQ(Burst(other).isPlaying(), other == c.burst);
    }
    EXPECT_TRUE(broke);
    EXPECT_EQ(driver.health, c.healthAfter) << "one pass, one hit";
    for (size_t i = 1; i < o.breakables().size(); ++i) EXPECT_TRUE(Whole(*o.breakables()[i])) << "the piece beside it";
    EXPECT_FALSE(o.breaked()) << "only Break breaks the whole obstacle";
    engine->DestroyImmediate(car);
    for (ParticleType t : {ParticleType::Cone, ParticleType::Barrier, ParticleType::Barrel})
      Burst(t).Stop(true, Emitter::StopMode::StopEmittingAndClear);
    z += 20.0f;
  }

  // A plain box passes through a barrel: nothing happens. A damageable that
  // is not a car is hurt and breaks it.
  Obstacle& barrel = Place(Kind::barrel, 0.0f, z);
  Frames(1);
  Entity& crate = engine->CreateEntity("Crate");
  crate.Add<Collider>(Collider::Box{{0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}});
  crate.node().SetPosition({0, 0, z});
  Frames(2);
  EXPECT_TRUE(Whole(*barrel.breakables().front()));
  crate.node().SetPosition({0, 0, z + 5});
  Frames(1);
  Dummy& dummy = crate.Add<Dummy>();
  crate.node().SetPosition({0, 0, z});
  Frames(2);
  EXPECT_EQ(dummy.hits, std::vector<int>{kDamage});
  EXPECT_FALSE(Whole(*barrel.breakables().front()));
}

TEST_F(Obstacles, AnObstacleGoesBackToThePoolOnlyOnceTheConvoyIsMoreThanTenUnitsPastIt) {
  struct Case {
    float convoyZ;
    bool free;
  };
  Obstacle& o = Place(Kind::cone, 1.0f, 20.0f);
  const size_t freeBefore = manager->obstaclePool.size();
  for (Case c : {Case{25.0f, false}, Case{30.0f, false}, Case{30.01f, true}, Case{45.0f, true}}) {
    SCOPED_TRACE(c.convoyZ);
    MoveConvoyTo(c.convoyZ);
    EXPECT_EQ(o.inPool(), c.free);
    EXPECT_EQ(std::count(manager->obstaclePool.begin(), manager->obstaclePool.end(), &o), c.free ? 1 : 0);
    EXPECT_EQ(manager->obstaclePool.size(), freeBefore + (c.free ? 1 : 0)) << "added once, at the end";
    EXPECT_TRUE(o.entity().activeSelf()) << "it stays on the road behind the convoy";
    ExpectVec(o.node().position(), {1.0f, 0, 20.0f});
  }
  EXPECT_EQ(manager->obstaclePool.back(), &o);
  // Placed again from the pool, it leaves it.
  o.Spawn({0, 0, 70.0f});
  EXPECT_FALSE(o.inPool());
  EXPECT_EQ(std::count(manager->obstaclePool.begin(), manager->obstaclePool.end(), &o), 0);
  EXPECT_EQ(manager->obstaclePool.size(), freeBefore);
}

// Broken, scattered and passed, then placed again: every piece is whole, its
// fragments back in their recorded places and at rest; a second break
// scatters them from there as the first did.
TEST_F(Obstacles, AnObstaclePlacedAgainHasItsFragmentsBackInPlaceAtRest) {
  Obstacle& o = Place(Kind::barrier, 0.0f, 10.0f);
  Frames(1);
  o.Break();
  EXPECT_TRUE(o.breaked());
  Frames(1);
  std::vector<Vec3> firstVelocities;
  for (Breakable* piece : o.breakables())
    for (PhysicsBody* f : Fragments(*piece)) {
      firstVelocities.push_back(f->velocity());
      EXPECT_GT(f->velocity().z, 1.0f) << "blown away from the convoy: " << f->entity().name();
    }
  Frames(60);
  for (Breakable* piece : o.breakables()) {
    EXPECT_FALSE(Whole(*piece));
    EXPECT_GT((Fragments(*piece)[0]->node().localPosition() - piece->breakedStartPositions()[0]).magnitude(), 0.5f);
  }
  MoveConvoyTo(20.5f);
  ASSERT_TRUE(o.inPool());

  o.Spawn({2.0f, 0, 50.0f});
  EXPECT_FALSE(o.breaked());
  for (Breakable* piece : o.breakables()) {
    EXPECT_TRUE(Whole(*piece));
    std::vector<PhysicsBody*> fragments = Fragments(*piece);
    ASSERT_EQ(fragments.size(), piece->breakedStartPositions().size());
    for (size_t i = 0; i < fragments.size(); ++i) {
      SCOPED_TRACE(fragments[i]->entity().name());
      ExpectVec(fragments[i]->node().localPosition(), piece->breakedStartPositions()[i]);
      EXPECT_NEAR(Quat::Angle(fragments[i]->node().localRotation(), piece->breakedStartRotations()[i]), 0.0f, 0.01f);
      EXPECT_EQ(fragments[i]->velocity(), Vec3::zero());
      EXPECT_EQ(fragments[i]->angularVelocity(), Vec3::zero());
    }
  }
  Frames(30);
  for (Breakable* piece : o.breakables())
    ExpectVec(Fragments(*piece)[0]->node().localPosition(), piece->breakedStartPositions()[0]);

  o.Break();
  Frames(1);
  size_t k = 0;
  for (Breakable* piece : o.breakables())
    for (PhysicsBody* f : Fragments(*piece)) ExpectVec(f->velocity(), firstVelocities[k++], 0.05f);
}

// A template that carries no Obstacle is left out with one line; the templates
// after it still give their three each, so the pool is six, in list order.
TEST(ObstacleManagerPool, ATemplateWithoutAnObstacleIsLeftOutAndTheOthersStillMakeThree) {
  Engine engine;
  Template post{"Post", [](Entity& root) { root.Add<Obstacle>().myType = Kind::barrier; }};
  Template sign{"Sign", [](Entity&) {}};
  Template drum{"Drum", [](Entity& root) { root.Add<Obstacle>().myType = Kind::barrel; }};
  ObstacleManager& manager = engine.CreateEntity("Obstacles").Add<ObstacleManager>();
  manager.obstacleTemplates = {&post, &sign, &drum};
  LogCapture log;
  engine.Step(1.0f / 60.0f);

  ASSERT_EQ(manager.obstaclePool.size(), 6u);
  EXPECT_EQ(manager.node().children().size(), 6u) << "the copy of Sign is gone";
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(manager.obstaclePool[i]->myType, i < 3 ? Kind::barrier : Kind::barrel) << i;
    EXPECT_FALSE(manager.obstaclePool[i]->entity().activeSelf()) << i;
  }
  EXPECT_EQ(log.Text(Log::Level::Error), "ObstacleManager: the template Sign carries no Obstacle; it is left out");
}
