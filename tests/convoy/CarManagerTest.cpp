/*
 * Checks how CarManager turns tokens parked on the garage grid into a driving convoy, and how the
 * convoy goes into the save data and back. PlaceOn fills the grid, Play enlists the tokens into
 * carList and picks slots and limits for the car count, and fatal damage to an enlisted car
 * shrinks and re-forms the list. The order of carList matters throughout: it decides a car's slot,
 * its delay and its place in the save. Load runs the other way, from saved type numbers to tokens
 * on free cell pairs.
 */
#include <gtest/gtest.h>

#include "garage/GarageFixture.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

namespace {

class Convoy : public GarageFixture {
 protected:
  // The base goes first because convoy and mover are inherited from it. Each row's z and limits
  // depend on the car count, so a test can tell which row was picked: three cars use index 2, with
  // slots (0, 0, -3), (1, 0, -3), (2, 0, -3) and limit (-3, 3).
  void SetUp() override {
    GarageFixture::SetUp();
    for (int n = 1; n <= 10; ++n) {
      CarManager::Positions entry{"List " + std::to_string(n), {}};
      for (int i = 0; i < n; ++i) entry.positions.push_back({static_cast<float>(i), 0, static_cast<float>(-n)});
      convoy->positions.push_back(entry);
      mover->limits.push_back({static_cast<float>(-n), static_cast<float>(n)});
    }
  }
  std::vector<Vec3> CarPositions() const {
    std::vector<Vec3> out;
    for (const Car* car : convoy->carList) out.push_back(car->node().position());
    return out;
  }
  // A failed ASSERT_EQ leaves only this helper, not the calling test; it keeps the loop from
  // indexing past the end of a shorter list.
  static void ExpectPositions(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectVec(actual[i], expected[i]);
    }
  }
};

TEST_F(Convoy, TheFormationTakesTheFrontRowFirstAndLeftToRight) {
  CellObject& rearLeft = PlaceOn(CarTypes::MachineGun, 0);   // (-2, 0, -1)
  CellObject& front = PlaceOn(CarTypes::Rocket, 10);         // (0, 0, 1)
  CellObject& right = PlaceOn(CarTypes::Plasma, 17);         // (2, 0, 0)
  convoy->Play();

  // The z values 1, 0 and -1 decide the order here, not the order of placing. The cars still stand
  // where they were parked; the slots of row 2 are only targets so far.
  ExpectPositions(CarPositions(), {{0, 0, 1}, {2, 0, 0}, {-2, 0, -1}});
  EXPECT_EQ(convoy->carPositionList, convoy->positions[2].positions);
  EXPECT_EQ(mover->currentLimit, mover->limits[2]);
  for (CellObject* token : {&rearLeft, &front, &right}) {
    EXPECT_FALSE(token->enabled()) << "an enlisted token no longer reacts to drags";
    EXPECT_EQ(token->node().parent(), nullptr);
  }
  ExpectVec(front.node().position(), {0, 0, 1});
  // A child would go inactive together with its parent, so this proves the token was really
  // detached.
  grid->entity().SetActive(false);
  EXPECT_TRUE(front.entity().activeInHierarchy()) << "the convoy stays when the grid is hidden";
}

TEST_F(Convoy, ATokenOffTheLatticeStaysWithTheGrid) {
  PlaceOn(CarTypes::MachineGun, 0);
  CellObject& off = PlaceOn(CarTypes::MachineGun, 4);
  // The lattice columns lie at whole x values, so 0.5 falls between two of them.
  off.node().SetLocalPosition({0.5f, 0, 0});
  convoy->Play();
  ASSERT_EQ(convoy->carList.size(), 1u);
  EXPECT_EQ(off.node().parent(), &grid->node());
  grid->entity().SetActive(false);
  EXPECT_FALSE(off.entity().activeInHierarchy());
}

TEST_F(Convoy, AnEmptyLatticeLeavesAnEmptyConvoyInsteadOfReadingBeforeTheTable) {
  LogCapture log;
  CellObject& off = PlaceOn(CarTypes::MachineGun, 0);
  off.node().SetLocalPosition({0.5f, 0, 0});
  // For n cars the row index is n - 1, which would be -1 here. The limit is preset by hand to show
  // that Play leaves it alone when no car was enlisted.
  mover->currentLimit = {-9, 9};
  convoy->Play();
  EXPECT_TRUE(convoy->carList.empty());
  EXPECT_TRUE(convoy->carPositionList.empty());
  EXPECT_EQ(mover->currentLimit, Vec2(-9, 9));
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(Convoy, LosingACarReFormsTheSurvivorsWhoDriveOnUntilTheirTurn) {
  mover->_forwardSpeed = 10.0f;
  mover->followSpeed = 5.0f;
  PlaceOn(CarTypes::MachineGun, 2);   // (-2, 0, 1): car 0
  PlaceOn(CarTypes::Rocket, 6);       // (-1, 0, 1): car 1
  PlaceOn(CarTypes::Plasma, 8);       // (0, 0, -1): car 2
  convoy->Play();
  ASSERT_EQ(convoy->carList.size(), 3u);
  Car* first = convoy->carList[0];
  Car* lost = convoy->carList[1];
  Car* last = convoy->carList[2];
  mover->Run(true);
  Frames(20, 0.02f);
  for (Car* car : convoy->carList) ASSERT_GT(car->t, 0.3f);

  // The hit removes the middle car. Two survivors use row 1, and last moves up from index 2 to 1,
  // which gives it the delay used below.
  lost->OnDamage(1000);
  EXPECT_EQ(convoy->carList, (std::vector<Car*>{first, last}));
  EXPECT_EQ(convoy->carPositionList, convoy->positions[1].positions);
  EXPECT_EQ(mover->currentLimit, mover->limits[1]);
  for (Car* car : convoy->carList) {
    EXPECT_FLOAT_EQ(car->t, 0.0f);
    EXPECT_TRUE(car->resetedOnce);
  }

  // Car 1 (delay 0.1 s) drives straight on at convoy speed for a few steps.
  const Vec3 before = last->node().position();
  // Three steps make 0.06 s, still inside the 0.1 s delay, so z grows by 0.06 * 10 = 0.6 and x
  // stays put although the new slot lies elsewhere.
  Frames(3, 0.02f);
  const Vec3 after = last->node().position();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_NEAR(after.z - before.z, 3 * 0.02f * 10.0f, 1e-3f);
}

TEST_F(Convoy, ACarThatNeverJoinedTheConvoyNeitherReFormsItNorEndsTheRun) {
  int losses = 0;
  engine->CreateEntity("Game").Add<GameManager>();
  anchor->Get<CarManager>()->Own(GameManager::onLose.Subscribe([&] { ++losses; }));
  CellObject& garageOnly = PlaceOn(CarTypes::MachineGun, 0);
  CarOf(garageOnly).OnDamage(1000);
  EXPECT_EQ(losses, 0) << "no run to lose while the convoy is empty";

  PlaceOn(CarTypes::Rocket, 2);
  PlaceOn(CarTypes::Rocket, 6);
  convoy->Play();
  // The value 1 is a marker: re-forming resets it to 0, so an unwanted restart would show.
  for (Car* car : convoy->carList) car->t = 1.0f;
  CellObject& offLattice = PlaceOn(CarTypes::Plasma, 12);
  offLattice.node().SetLocalPosition({0.5f, 0, 0});
  CarOf(offLattice).OnDamage(1000);
  EXPECT_EQ(convoy->carList.size(), 2u);
  for (Car* car : convoy->carList) EXPECT_FLOAT_EQ(car->t, 1.0f) << "no restart of the delays";
  EXPECT_EQ(losses, 0);
}

TEST_F(Convoy, KeepingStartPositionsTheLimitsFollowTheCarsSpread) {
  convoy->keepStartPosition = true;
  PlaceOn(CarTypes::MachineGun, 4);   // x -1
  PlaceOn(CarTypes::Rocket, 8);       // x 0
  CellObject& right = PlaceOn(CarTypes::Plasma, 16);  // x 2
  convoy->Play();

  ASSERT_EQ(convoy->carList.size(), 3u);
  ExpectPositions(convoy->carPositionList, {{-1, 0, -1}, {0, 0, -1}, {2, 0, -1}});
  // Both limits in this test fit -3 minus the leftmost x and 3 minus the rightmost x: here -3 + 1
  // = -2 and 3 - 2 = 1. The offset is the mean x, (-1 + 0 + 2) / 3.
  EXPECT_EQ(mover->currentLimit, Vec2(-2, 1));
  EXPECT_NEAR(mover->xOffset, 1.0f / 3.0f, 1e-6f);
  ExpectVec(anchor->node().GetChild(0)->localPosition(), {1.0f / 3.0f, 0, 0});

  // Without the car at x 2 the rightmost x is 0, so the right limit widens to 3 and the mean
  // becomes -0.5.
  CarOf(right).OnDamage(1000);
  ExpectPositions(convoy->carPositionList, {{-1, 0, -1}, {0, 0, -1}});
  EXPECT_EQ(mover->currentLimit, Vec2(-2, 3));
  EXPECT_FLOAT_EQ(mover->xOffset, -0.5f);
  ExpectVec(anchor->node().GetChild(0)->localPosition(), {-0.5f, 0, 0});
}

TEST_F(Convoy, InKeepStartModeTheCarsFollowAtOnce) {
  convoy->keepStartPosition = true;
  mover->followSpeed = 5.0f;
  for (int i = 0; i < 3; ++i) PlaceOn(CarTypes::MachineGun, 4 * i);
  convoy->Play();
  mover->_forwardSpeed = 10.0f;
  mover->Run(true);
  std::vector<Vec3> start = CarPositions();
  // One step of 0.02 s is shorter than the 0.1 s that car 1 waits when driving to table slots, so
  // it could not have moved yet if the delays applied.
  Frames(1, 0.02f);
  for (size_t i = 0; i < start.size(); ++i) EXPECT_GT(convoy->carList[i]->node().position().z, start[i].z) << i;
}

TEST_F(Convoy, TheSurvivorsAreSavedInConvoyOrderAndComeBackOnTheFirstFreePairs) {
  // Saved in convoy order, restored column by column from the rear left.
  auto& save = *StandardAssets::SA::SaveData;
  for (int type : {3, 0, 4, 2, 1, 0}) save.cars.Add(type);
  convoy->Load();
  ASSERT_EQ(grid->objects.size(), 6u);
  const CarTypes restored[] = {CarTypes::Rocket, CarTypes::MachineGun,  CarTypes::Plasma,
                               CarTypes::FlameThrower, CarTypes::MachineGun2, CarTypes::MachineGun};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(CarOf(*grid->objects[i]).carType, restored[i]) << i;
    EXPECT_EQ(CellsOf(*grid->objects[i]), (std::vector<int>{2 * static_cast<int>(i), 2 * static_cast<int>(i) + 1}));
  }

  convoy->Play();
  // Front row left to right, then the rear row: pairs 1, 3, 5 then 0, 2, 4.
  std::vector<CarTypes> order;
  for (const Car* car : convoy->carList) order.push_back(car->carType);
  EXPECT_EQ(order, (std::vector<CarTypes>{CarTypes::MachineGun, CarTypes::FlameThrower, CarTypes::MachineGun,
                                          CarTypes::Rocket, CarTypes::Plasma, CarTypes::MachineGun2}));
  // The second index counts in the already shortened list. Removing index 1 takes the
  // FlameThrower, which moves Plasma from 4 to 3, so the next hit takes Plasma and leaves 0, 0, 3,
  // 1.
  convoy->carList[1]->OnDamage(1000);
  convoy->carList[3]->OnDamage(1000);
  convoy->Save();
  EXPECT_EQ(save.cars.ToVector(), (std::vector<int32_t>{0, 0, 3, 1}));
}

TEST_F(Convoy, TheRunTakesTheGridAsTheConvoyAndItsEndSavesTheSurvivors) {
  Entity& boot = engine->CreateEntity("boot");
  boot.Add<StandardAssets::SA>();
  GameManager& game = engine->CreateEntity("Game").Add<GameManager>();
  Frames(1);
  PlaceOn(CarTypes::Rocket, 0);
  PlaceOn(CarTypes::Plasma, 2);
  game.Play();
  EXPECT_EQ(convoy->carList.size(), 2u);
  EXPECT_FALSE(grid->entity().activeSelf());
  game.Win();
  // Plasma on cell 2 stands at z 1, ahead of Rocket on cell 0 at z -1, so it is saved first
  // although it was placed second.
  EXPECT_EQ(StandardAssets::SA::SaveData->cars.ToVector(), (std::vector<int32_t>{4, 3}));
}

TEST_F(Convoy, SavedCarsWithoutATemplateOrARoomAreLeftOut) {
  LogCapture log;
  auto& save = *StandardAssets::SA::SaveData;
  save.cars.Add(9);
  // The grid has room for ten pairs, so the last of these eleven cars finds none. Type 9 has no
  // template and uses up no pair.
  for (int i = 0; i < 11; ++i) save.cars.Add(1);
  convoy->Load();
  EXPECT_EQ(grid->objects.size(), 10u);
  for (CellObject* token : grid->objects) EXPECT_EQ(CarOf(*token).carType, CarTypes::MachineGun2);
  EXPECT_TRUE(log.Contains("No empty cell"));
  EXPECT_TRUE(log.Contains("9"));
}

// The save list holds plain integers, so renumbering an enumerator would turn the cars in existing
// saves into other types.
TEST_F(Convoy, TheCarTypesKeepTheValuesTheSaveFileStores) {
  EXPECT_EQ(static_cast<int32_t>(CarTypes::MachineGun), 0);
  EXPECT_EQ(static_cast<int32_t>(CarTypes::MachineGun2), 1);
  EXPECT_EQ(static_cast<int32_t>(CarTypes::FlameThrower), 2);
  EXPECT_EQ(static_cast<int32_t>(CarTypes::Rocket), 3);
  EXPECT_EQ(static_cast<int32_t>(CarTypes::Plasma), 4);
  EXPECT_EQ(static_cast<int32_t>(CarTypes::empty), 5);
}

}  // namespace
