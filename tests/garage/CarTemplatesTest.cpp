/*
 * Checks the car, cell and scene data in resources/ against what the garage and convoy code
 * expects of it. The first tests instantiate the car templates one by one and merge two of them on
 * a real grid; the last builds the whole game scene, fills the grid, and shrinks the convoy car by
 * car to look up each formation. Templates are loaded before anything is instantiated, and a
 * failed load stops the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "convoy/HealthBar.h"
#include "garage/GarageFixture.h"
#include "platform/effects/HitFlash.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/UiImage.h"

namespace {

// The shipped car and cell templates, read from resources/ as the game does.
class ShippedCars : public GarageFixture {
 protected:
  void SetUp() override {
    GarageFixture::SetUp();
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    for (const char* name : kNames) {
      const Template* t = ResourceLoader::FindTemplate(std::string("Car ") + name);
      ASSERT_NE(t, nullptr) << name;
      shipped.push_back(t);
    }
    cell = ResourceLoader::FindTemplate("Grid Cell");
    ASSERT_NE(cell, nullptr);
  }
  // The order has to follow the values of CarTypes, because the tests use the position in this
  // list as the type. The same order fills `shipped`.
  static constexpr const char* kNames[] = {"MachineGun", "MachineGun2", "FlameThrower", "Rocket", "Plasma"};
  // Borrowed pointers to templates that the ResourceLoader holds.
  std::vector<const Template*> shipped;
  const Template* cell = nullptr;
};

TEST_F(ShippedCars, EachTypeHasATokenOfTwoCellsThatMergesIntoTheNextTypeAndGetsStronger) {
  int previousHealth = 0;
  for (int i = 0; i < kTypes; ++i) {
    SCOPED_TRACE(kNames[i]);
    Entity& e = engine->Instantiate(*shipped[static_cast<size_t>(i)]);
    Car* car = e.Get<Car>();
    CellObject* token = e.Get<CellObject>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(car->carType, static_cast<CarTypes>(i));
    // Each type names its successor, and the last one names `empty`, which ends the chain.
    EXPECT_EQ(car->upgradeType, i + 1 < kTypes ? static_cast<CarTypes>(i + 1) : CarTypes::empty);
    // Strictly greater, starting from zero: the first car needs some health, and two neighbours in
    // the chain may not be equal.
    EXPECT_GT(car->totalHealth, previousHealth);
    previousHealth = car->totalHealth;
    EXPECT_EQ(token->cellSize, Vec2(1, 2));
    EXPECT_EQ(token->dropEvent.size(), 1u);
    EXPECT_EQ(car->highlight, e.Get<HitFlash>());
    EXPECT_NE(car->rigid(), nullptr);
    EXPECT_NE(e.Get<Collider>(), nullptr) << "the pointer needs something to hit";
    EXPECT_NE(e.FindChild("Turret"), nullptr) << "the node the weapon turns";
    // A health bar in the world over the car, whose front bar shows a hit.
    ASSERT_NE(car->healthBar, nullptr);
    ASSERT_NE(car->healthBar->fillBar1, nullptr);
    ASSERT_NE(car->healthBar->fillBar2, nullptr);
    EXPECT_GT(car->healthBar->node().position().y, 1.0f) << "above the car";
    car->healthBar->UpdateFillBar(0.5f);
    EXPECT_FLOAT_EQ(car->healthBar->fillBar1->fillAmount(), 0.5f);
  }
}

TEST_F(ShippedCars, TwoShippedMachineGunsMergeOnTheShippedGrid) {
  grid->gridCellTemplate = cell;
  // A merge takes the next car from this list, so it needs all the types in order and not just the
  // MachineGun.
  convoy->cellObjectTemplates = shipped;
  // Five columns of four rows. Cells are numbered along each column, so the first token takes
  // cells 0 and 1 and the second 2 and 3.
  grid->PrepareGrid({5, 4});
  grid->AddObject(shipped[0]);
  grid->AddObject(shipped[0]);
  ASSERT_EQ(grid->objects.size(), 2u);
  CellObject& dragged = *grid->objects[0];
  UseReferenceScreen();
  Frames(1);

  Begin(dragged);
  Step(dragged, 0.0f, 2.0f);  // two cells forward, onto the other car
  End(dragged);

  // The merged car stands where the target stood, on cells 2 and 3, not where the drag began.
  ASSERT_EQ(grid->objects.size(), 1u);
  EXPECT_EQ(CarOf(*grid->objects[0]).carType, CarTypes::MachineGun2);
  EXPECT_EQ(CellsOf(*grid->objects[0]), (std::vector<int>{2, 3}));
}

}  // namespace

namespace {

// The garage and the convoy as the game scene's data places them.
TEST(ShippedGarage, TheFormationTableCoversEveryCarCountTheGridHolds) {
  // Builds its own engine instead of using the garage fixture, so that the grid, the convoy and
  // their settings come from the scene data alone. Both managers are then found through their
  // static `scr`.
  Engine engine;
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  for (const Template& root : SceneData::Of("Game").entities) engine.Instantiate(root);
  MergeManager* grid = MergeManager::scr.get();
  auto* convoy = Vantor::CarSystem::CarManager::scr.get();
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(convoy, nullptr);
  ASSERT_NE(convoy->movementController, nullptr);
  ASSERT_EQ(convoy->cellObjectTemplates.size(), 5u);
  // Uses the grid size from the scene, so a change to that data is tested here too.
  grid->PrepareGrid(grid->gridCount);
  for (int i = 0; i < 10; ++i) grid->AddObject();
  ASSERT_EQ(grid->objects.size(), 10u);
  EXPECT_FALSE(grid->isFull);
  // Buying brings MachineGuns only: the first level's two purchases must merge.
  for (const CellObject* token : grid->objects)
    EXPECT_EQ(token->entity().Get<Vantor::CarSystem::Car>()->carType, Vantor::CarSystem::CarManager::CarTypes::MachineGun);

  convoy->Play();
  ASSERT_EQ(convoy->carList.size(), 10u) << "every token rests on the convoy lattice";
  // The run's phases start and stop the convoy.
  MovementController& mover = *convoy->movementController;
  EXPECT_FALSE(mover.run);
  GameManager::onPlay.Raise();
  EXPECT_TRUE(mover.run);
  EXPECT_TRUE(mover.leftRight);
  GameManager::onEnd.Raise();
  EXPECT_FALSE(mover.run);
  EXPECT_FALSE(mover.leftRight);
  // Losing one car after another, every count down to one finds its formation and limits.
  while (convoy->carList.size() > 1) {
    // The count after the loss, taken before the car is removed. The tables start at one car, so
    // nine remaining cars use entry 8.
    const size_t n = convoy->carList.size() - 1;
    convoy->UpdateCarList(*convoy->carList.back());
    SCOPED_TRACE(n);
    EXPECT_EQ(convoy->carPositionList, convoy->positions[n - 1].positions);
    EXPECT_EQ(convoy->movementController->currentLimit, convoy->movementController->limits[n - 1]);
    for (const Vec3& slot : convoy->carPositionList) {
      // A car's place is its slot plus the convoy's sideways shift, whose limits are x to the left
      // and y to the right. Every slot has to stay between -3 and 3 at both ends: a slot at 1
      // allows a right limit of 2 at most.
      EXPECT_GE(slot.x + convoy->movementController->currentLimit.x, -3.0f);
      EXPECT_LE(slot.x + convoy->movementController->currentLimit.y, 3.0f);
    }
  }
}

}  // namespace
