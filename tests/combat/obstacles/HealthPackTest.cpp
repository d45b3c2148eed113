// Health packs: three per level, a touch by any car heals the whole convoy,
// a pack taken or passed is gone for good.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "combat/CollectableManager.h"
#include "combat/HealthPack.h"
#include "combat/obstacles/ObstaclesFixture.h"
#include "platform/physics/Collider.h"
#include "support/VecExpect.h"

namespace {

constexpr int kPackLayer = 12;

class HealthPacks : public ObstaclesFixture {
 protected:
  CollectableManager* manager = nullptr;

  void SetUp() override {
    ObstaclesFixture::SetUp();
    manager = &engine->CreateEntity("Collectables").Add<CollectableManager>();
    manager->healthPackTemplate = &Data("Health Pack");
    manager->limit = {-2, 2};
    manager->healValue = 20;
    Frames(1);
  }

  std::vector<HealthPack*> All() {
    std::vector<HealthPack*> all;
    for (Node* child : manager->node().children())
      if (HealthPack* p = child->entity().Get<HealthPack>()) all.push_back(p);
    return all;
  }
  // Four cars of 100 health on the grid, taken into the convoy where they stand.
  std::vector<Car*> FourCarConvoy() {
    convoy->keepStartPosition = true;
    for (int i = 0; i < 4; ++i) PlaceOn(CarTypes::MachineGun, 2 * i);
    convoy->Play();
    return convoy->carList;
  }
};

}  // namespace

TEST_F(HealthPacks, ThreeHiddenPacksOnTheirLayerAndTheFourthRequestFindsNone) {
  std::vector<HealthPack*> all = All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(manager->healthPackPool, all);
  for (HealthPack* p : all) {
    EXPECT_FALSE(p->entity().activeSelf());
    EXPECT_EQ(p->entity().layer(), kPackLayer);
    const Collider* trigger = p->Get<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
  }
  std::set<HealthPack*> placed;
  for (float z : {30.0f, 60.0f, 90.0f}) {
    HealthPack* p = manager->SpawnHealth(z);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->entity().activeSelf());
    const Vec3 at = p->node().position();
    EXPECT_GE(at.x, -2.0f);
    EXPECT_LE(at.x, 2.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, z);
    placed.insert(p);
  }
  EXPECT_EQ(placed.size(), 3u);
  EXPECT_EQ(manager->SpawnHealth(120.0f), nullptr);
  // Passed and taken packs never come back.
  MoveConvoyTo(45.0f);
  (*placed.rbegin())->Hide();
  EXPECT_TRUE(manager->healthPackPool.empty());
  EXPECT_EQ(manager->SpawnHealth(150.0f), nullptr);
}

// Whichever car drives into the pack, each of the four is healed by 20 up to
// its full health, and the pack is gone; something that cannot be healed
// leaves the pack where it is.
TEST_F(HealthPacks, ACarTouchingAPackHealsEveryCarOfTheConvoy) {
  const int before[] = {50, 90, 100, 10};
  const int after[] = {70, 100, 100, 30};
  Entity& crate = engine->CreateEntity("Crate");
  crate.Add<Collider>(Collider::Box{{}, {0.5f, 0.5f, 0.5f}});
  crate.node().SetPosition({0, 0, 40.0f});
  std::vector<Car*> cars = FourCarConvoy();
  ASSERT_EQ(cars.size(), 4u);
  for (size_t toucher = 0; toucher < cars.size(); ++toucher) {
    SCOPED_TRACE(toucher);
    for (size_t i = 0; i < cars.size(); ++i) cars[i]->health = before[i];
    HealthPack& pack = *All()[0];
    pack.Spawn({0, 0, 40.0f});
    Frames(2);
    EXPECT_TRUE(pack.entity().activeSelf()) << "a crate is no car";
    EXPECT_EQ(cars[0]->health, before[0]);

    pack.Spawn(cars[toucher]->node().position());
    Frames(2);
    for (size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i]->health, after[i]) << "car " << i;
    EXPECT_FALSE(pack.entity().activeSelf());
    EXPECT_TRUE(Burst(ParticleType::Heal).isPlaying());
  }
}

TEST_F(HealthPacks, APackMoreThanTenUnitsBehindTheConvoyIsHidden) {
  struct Case {
    float convoyZ;
    bool shown;
  };
  HealthPack& pack = *manager->SpawnHealth(20.0f);
  for (Case c : {Case{29.0f, true}, Case{30.0f, true}, Case{30.01f, false}}) {
    SCOPED_TRACE(c.convoyZ);
    MoveConvoyTo(c.convoyZ);
    EXPECT_EQ(pack.entity().activeSelf(), c.shown);
  }
  EXPECT_EQ(manager->healthPackPool.size(), 2u) << "a pack is not given back";
}
