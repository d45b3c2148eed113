/*
 * Checks what a dragged token does when it is let go: settle on free cells, return, merge with an
 * equal car, or explain a refusal. One group of tests calls the token's drag reactions directly
 * with steps in world units; the other sends finger positions through the camera and input system
 * to show that the whole path ends on the same cells. Both compare the token's own cell list and
 * position, and the direct tests often the holders stored in the grid as well, since these have to
 * agree after every drop.
 */
#include <gtest/gtest.h>

#include "garage/GarageFixture.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/TextLabel.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

namespace {

// Drags go straight to the token's pointer reactions (GarageFixture's Begin,
// Step and End).
class TokenDrag : public GarageFixture {
 protected:
  void SetUp() override {
    GarageFixture::SetUp();
    UseReferenceScreen();
  }

  // A whole drag with a single step; dx and dz are relative to where the token stands, one unit
  // per cell.
  void Drag(CellObject& token, float dx, float dz) {
    Begin(token);
    Step(token, dx, dz);
    End(token);
  }
  // The holder of each cell, by token index in `tokens` (-1 free, -2 someone else).
  std::vector<int> Holders(const std::vector<CellObject*>& tokens) const {
    std::vector<int> out;
    for (const GridCell* c : grid->cells) {
      // An occupied cell counts as someone else's until one of the given tokens is found to hold
      // it, so a token the test did not expect shows up as -2.
      int who = c->cellObject == nullptr ? -1 : -2;
      for (size_t i = 0; i < tokens.size(); ++i)
        if (c->cellObject == tokens[i]) who = static_cast<int>(i);
      out.push_back(who);
    }
    return out;
  }
};

// Cells are numbered four to a column, beginning at x = -2. The token on cells 0 and 1 stands at
// (-2, 0, -1); one column over and one row up brings it to (-1, 0, 0) and cells 1 * 4 + 1 = 5 and
// 6.
TEST_F(TokenDrag, ReleasedOverFreeCellsItSettlesThereAndFreesItsOldCells) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);
  Frames(1);
  Drag(token, 1.0f, 1.0f);  // column -1, rows 1 and 2

  ExpectVec(token.node().localPosition(), {-1, 0, 0});
  ExpectVec(token._lastPosition, {-1, 0, 0});
  EXPECT_EQ(CellsOf(token), (std::vector<int>{5, 6}));
  std::vector<int> holders(20, -1);
  holders[5] = holders[6] = 0;
  EXPECT_EQ(Holders({&token}), holders);
  EXPECT_FALSE(token.draggingThis);
  EXPECT_FALSE(grid->draggingObject);
}

// Cell 1 belongs to the old and the new footprint. A token's own cells must not count as taken, or
// it could never move by a single row.
TEST_F(TokenDrag, ShiftedOneCellAlongItsColumnItMayReuseOneOfItsOwnCells) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);
  Frames(1);
  Drag(token, 0.0f, 1.0f);
  EXPECT_EQ(CellsOf(token), (std::vector<int>{1, 2}));
  EXPECT_EQ(grid->cells[0]->cellObject, nullptr);
}

// The grid's draggingObject flag admits one drag at a time. The second token's whole drag is
// ignored, and its End must not clear the flag that belongs to the first.
TEST_F(TokenDrag, ASecondTokenCannotBeDraggedWhileOneIs) {
  CellObject& first = PlaceOn(CarTypes::MachineGun, 0);
  CellObject& second = PlaceOn(CarTypes::Rocket, 4);
  Frames(1);
  Begin(first);
  Begin(second);
  Step(second, 2.0f, 0.0f);
  End(second);
  EXPECT_FALSE(second.draggingThis);
  ExpectVec(second.node().localPosition(), {-1, 0, -1});
  EXPECT_EQ(CellsOf(second), (std::vector<int>{4, 5}));
  EXPECT_TRUE(first.draggingThis);
  EXPECT_TRUE(grid->draggingObject);
}

// The steps lead from x = -2 to -1 and then to -4, where there is no column. The footprint found
// at -1 is kept, so the release uses cells 4 and 5.
TEST_F(TokenDrag, DraggedOffTheGridItSettlesOnTheLastWholeFootprintItPassed) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);
  Frames(1);
  Begin(token);
  Step(token, 1.0f, 0.0f);   // over cells 4 and 5
  Step(token, -3.0f, 0.0f);  // off the left edge
  End(token);
  EXPECT_EQ(CellsOf(token), (std::vector<int>{4, 5}));
  ExpectVec(token.node().localPosition(), {-1, 0, -1});
}

// The only step already leaves the grid, so no footprint was ever found and the token returns to
// its starting cells, which it still holds.
TEST_F(TokenDrag, ReleasedWithoutAnyFootprintItGoesBack) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);
  Frames(1);
  Drag(token, -3.0f, 0.0f);
  ExpectVec(token.node().localPosition(), {-2, 0, -1});
  EXPECT_EQ(CellsOf(token), (std::vector<int>{0, 1}));
  EXPECT_EQ(grid->cells[0]->cellObject, &token);
}

// The footprint outlives the drag that found it. After two drags it is cells 8 and 9, where the
// token already stands, so an empty third drag leaves it in place.
TEST_F(TokenDrag, ADragEndingWithoutStepsUsesTheFootprintOfThePreviousDrag) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);
  Frames(1);
  Drag(token, 1.0f, 0.0f);  // now on cells 4 and 5
  Drag(token, 1.0f, 0.0f);  // now on cells 8 and 9
  ASSERT_EQ(CellsOf(token), (std::vector<int>{8, 9}));
  Begin(token);
  End(token);
  EXPECT_EQ(CellsOf(token), (std::vector<int>{8, 9}));
  ExpectVec(token.node().localPosition(), {0, 0, -1});
}

TEST_F(TokenDrag, ReleasedOverAnotherTokenItGoesBackAndMergesOnlyEqualMergeableCars) {
  struct Case {
    const char* what;
    CarTypes dragged, target;
    bool merges;
  };
  const Case cases[] = {
      {"two machine guns", CarTypes::MachineGun, CarTypes::MachineGun, true},
      {"two rockets", CarTypes::Rocket, CarTypes::Rocket, true},
      {"different types", CarTypes::MachineGun, CarTypes::Rocket, false},
      {"the last type of the chain", CarTypes::Plasma, CarTypes::Plasma, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case an empty grid, so that cells 0 and 4 are free again.
    grid->PrepareGrid({5, 4});
    CellObject& dragged = PlaceOn(c.dragged, 0);
    CellObject& target = PlaceOn(c.target, 4);
    Frames(1);
    Drag(dragged, 1.0f, 0.0f);

    EXPECT_EQ(dragged.DropCell(), &target);
    if (c.merges) {
      EXPECT_FALSE(dragged.entity().activeSelf());
      EXPECT_FALSE(target.entity().activeSelf());
      ASSERT_EQ(grid->objects.size(), 1u);
      CellObject& merged = *grid->objects.front();
      // The merged car is the next value of CarTypes, so two rockets give a Plasma. Plasma has no
      // next type, which is why the last case is refused.
      EXPECT_EQ(CarOf(merged).carType, static_cast<CarTypes>(static_cast<int>(c.dragged) + 1));
      EXPECT_EQ(CellsOf(merged), (std::vector<int>{4, 5}));
      ExpectVec(merged.node().localPosition(), {-1, 0, -1});
      // The merged token takes over the target's cells, and the cells the dragged car came from
      // have to be free again.
      std::vector<int> holders(20, -1);
      holders[4] = holders[5] = 0;
      EXPECT_EQ(Holders({&merged}), holders);
      EXPECT_EQ(grid->getActiveCells(), (std::vector<CellObject*>{&merged}));
    } else {
      EXPECT_TRUE(dragged.entity().activeSelf());
      EXPECT_EQ(grid->objects.size(), 2u);
      ExpectVec(dragged.node().localPosition(), {-2, 0, -1});
      EXPECT_EQ(CarOf(dragged).carType, c.dragged);
      EXPECT_EQ(CarOf(target).carType, c.target);
      // After a refusal both tokens hold exactly the cells they had before the drag.
      std::vector<int> holders(20, -1);
      holders[0] = holders[1] = 0;
      holders[4] = holders[5] = 1;
      EXPECT_EQ(Holders({&dragged, &target}), holders);
    }
  }
}

// A drop that the merge refuses says why near the grid for about a second; a
// merge or a move says nothing.
TEST_F(TokenDrag, ARefusedDropSaysWhyForAboutASecond) {
  TextLabel& message = engine->CreateEntity("Drop Message").Add<TextLabel>();
  message.entity().SetActive(false);
  grid->dropMessage = &message;
  struct Case {
    const char* what;
    CarTypes dragged, target;
    float dx;          // the target stands one column over; 2 passes it for a free column
    const char* says;  // nullptr: nothing
  };
  // Differing types are reported before the end of the chain: a Plasma dropped on a Rocket is not
  // the same car, and only Plasma on Plasma is at the maximum level.
  const Case cases[] = {
      {"different types", CarTypes::MachineGun, CarTypes::Rocket, 1.0f, "NOT THE SAME CAR"},
      {"the last car of the chain", CarTypes::Plasma, CarTypes::Plasma, 1.0f, "MAX LEVEL"},
      {"the last car onto another type", CarTypes::Plasma, CarTypes::Rocket, 1.0f, "NOT THE SAME CAR"},
      {"a merge", CarTypes::Rocket, CarTypes::Rocket, 1.0f, nullptr},
      {"a move onto free cells", CarTypes::Plasma, CarTypes::Plasma, 2.0f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->PrepareGrid({5, 4});
    CellObject& dragged = PlaceOn(c.dragged, 0);
    PlaceOn(c.target, 4);
    Frames(1);
    // Clears the text of the case before, so that the silent cases can show that nothing was
    // written.
    message.SetText("");
    Drag(dragged, c.dx, 0.0f);
    if (c.says == nullptr) {
      EXPECT_FALSE(message.entity().activeSelf());
      EXPECT_EQ(message.text(), "");
      continue;
    }
    EXPECT_TRUE(message.entity().activeSelf());
    EXPECT_EQ(message.text(), c.says);
    // At 60 frames a second, 50 frames are about 0.83 seconds and the 15 that follow bring it to
    // about 1.08, so the message has to vanish between the two checks.
    Frames(50);
    EXPECT_TRUE(message.entity().activeSelf()) << "still there after most of a second";
    Frames(15);
    EXPECT_FALSE(message.entity().activeSelf()) << "gone after a second";
  }
}

// The footprint covers one cell of each token: row 1 belongs to the rear one and row 2 to the
// front one. The rear cell decides which is met, and since that is a Rocket, the MachineGun goes
// back.
TEST_F(TokenDrag, AcrossTwoTokensTheOneUnderTheRearCellIsMet) {
  CellObject& dragged = PlaceOn(CarTypes::MachineGun, 0);
  CellObject& rear = PlaceOn(CarTypes::Rocket, 4);    // column -1, rows 0-1
  CellObject& front = PlaceOn(CarTypes::Plasma, 6);   // column -1, rows 2-3
  Frames(1);
  Drag(dragged, 1.0f, 1.0f);  // over rows 1 and 2 of column -1
  EXPECT_EQ(dragged.DropCell(), &rear);
  EXPECT_NE(dragged.DropCell(), &front);
  EXPECT_EQ(CellsOf(dragged), (std::vector<int>{0, 1}));
}

// The merge has to find the next car before it gives up the old two; otherwise a missing template
// would cost the player both. It leaves them on their cells and writes to the log.
TEST_F(TokenDrag, AMergeWithoutATemplateForTheNextTypeKeepsBothCars) {
  LogCapture log;
  convoy->cellObjectTemplates.resize(1);  // no template for MachineGun2
  CellObject& dragged = PlaceOn(CarTypes::MachineGun, 0);
  CellObject& target = PlaceOn(CarTypes::MachineGun, 4);
  Frames(1);
  Drag(dragged, 1.0f, 0.0f);
  EXPECT_TRUE(dragged.entity().activeSelf());
  EXPECT_TRUE(target.entity().activeSelf());
  EXPECT_EQ(grid->objects.size(), 2u);
  EXPECT_EQ(grid->cells[0]->cellObject, &dragged);
  EXPECT_EQ(grid->cells[4]->cellObject, &target);
  EXPECT_FALSE(log.lines().empty());
}

}  // namespace


namespace {

// A finger on the screen: the camera's ray finds the token, the event system
// turns the moves into drag steps, and the pointer deltas carry it.
class FingerDrag : public GarageFixture {
 protected:
  InputSystem* input = nullptr;
  Camera* camera = nullptr;

  void SetUp() override {
    GarageFixture::SetUp();
    UseReferenceScreen();
    input = &InputSystem::Install(*engine);
    Entity& eye = engine->CreateEntity("Camera");
    // The camera looks straight down from 12 units up, so a sideways move of the finger is a
    // sideways move on the grid.
    eye.node().SetPosition({0, 12, 0});
    eye.node().SetEulerAngles({90, 0, 0});
    camera = &eye.Add<Camera>();
    camera->isMain = true;
  }
  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
};

TEST_F(FingerDrag, ATokenFollowsTheFingerAndSettlesInTheColumnItIsReleasedOver) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);  // (-2, 0, -1)
  CellObject& other = PlaceOn(CarTypes::Rocket, 10);     // (0, 0, 1)
  Frames(1);
  Vec2 at = ScreenOf({-2, 0.4f, -1});
  input->PointerDown(at);
  // A frame of its own for the press, before the first move arrives.
  Frames(1);
  // 0.25 world units of delta per 25-pixel move on the 720-pixel reference.
  for (int i = 0; i < 5; ++i) {
    at.x += 25.0f;
    input->PointerMoved(at);
    Frames(1);
    EXPECT_TRUE(token.draggingThis) << i;
  }
  input->PointerUp(at);
  Frames(1);

  // Five moves of 0.25 carry the token from -2 to -0.75, which is nearest to the column at -1, so
  // it settles on cells 4 and 5.
  EXPECT_FALSE(grid->draggingObject);
  EXPECT_EQ(CellsOf(token), (std::vector<int>{4, 5}));
  ExpectVec(token.node().localPosition(), {-1, 0, -1});
  EXPECT_EQ(CellsOf(other), (std::vector<int>{10, 11}));
}

TEST_F(FingerDrag, OneDragEndsOnTheSameCellsHoweverItsMovesAreSpaced) {
  // 235 pixels to the right in ten moves: 2.35 units from column -2 to column 0.
  // A window delivers moves every few frames, with frames between in which the
  // pointer stands still.
  for (int every : {1, 2, 3, 5}) {
    SCOPED_TRACE(every);
    grid->PrepareGrid({5, 4});
    CellObject& token = PlaceOn(CarTypes::MachineGun, 0);  // (-2, 0, -1)
    Frames(1);
    Vec2 at = ScreenOf({-2, 0.4f, -1});
    input->PointerDown(at);
    Frames(1);
    for (int i = 0; i < 10; ++i) {
      at.x += 23.5f;
      input->PointerMoved(at);
      // The move is new only in the first of these frames. If its delta were applied again in the
      // others, two frames per move would carry the token 4.7 units instead of 2.35, far past the
      // column at 0.
      Frames(every);
    }
    input->PointerUp(at);
    Frames(1);

    EXPECT_EQ(CellsOf(token), (std::vector<int>{8, 9}));
    ExpectVec(token.node().localPosition(), {0, 0, -1});
    EXPECT_EQ(grid->cells[0]->cellObject, nullptr);
  }
}

}  // namespace
