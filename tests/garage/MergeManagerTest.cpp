/*
 * Checks the merge grid as a board of cells: how it is laid out, how it picks a free pair for a
 * new token, how rays find the cells under a token, and how a placement that cannot be made is
 * reported. The fixture has already built a grid of 5 columns and 4 rows, and tokens two cells
 * long are put on it by purchase, by restore or on named cells. A placement links both sides, the
 * token listing its cells and each cell pointing back at its token, and the search for free cells
 * reads the cell side.
 */
#include <gtest/gtest.h>

#include "framework/SettingsData.h"
#include "garage/GarageFixture.h"
#include "platform/input/InputSystem.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

namespace {

class MergeGrid : public GarageFixture {};

TEST_F(MergeGrid, BuildsNamedCellsCentredOnTheGridAndRebuildingDropsTheOldLayoutAndActiveTokens) {
  ASSERT_EQ(grid->cells.size(), 20u);
  struct Case {
    int index;
    const char* name;
    Vec3 position;
  };
  // Cells run column by column, so the index is column * 4 + row. Index 19 is column 4, row 3,
  // which centred on the grid gives x = 4 - 2 = 2 and z = 3 - 1.5 = 1.5.
  const Case cases[] = {{0, "Cell 1", {-2, 0, -1.5f}}, {3, "Cell 4", {-2, 0, 1.5f}}, {4, "Cell 5", {-1, 0, -1.5f}},
                        {19, "Cell 20", {2, 0, 1.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid->cells[static_cast<size_t>(c.index)]->entity().name(), c.name);
    ExpectVec(grid->cells[static_cast<size_t>(c.index)]->node().position(), c.position);
  }

  CellObject& kept = PlaceOn(CarTypes::MachineGun, 0);
  CellObject& hidden = PlaceOn(CarTypes::MachineGun, 2);
  hidden.entity().SetActive(false);
  grid->PrepareGrid({3, 2});

  EXPECT_TRUE(kept.entity().destroyRequested());
  EXPECT_FALSE(hidden.entity().destroyRequested()) << "hidden tokens stay until the scene goes";
  EXPECT_TRUE(grid->objects.empty());
  EXPECT_EQ(grid->cells.size(), 6u);
  int layouts = 0;
  // A layout whose destruction is only requested may still hang under the grid node, so it is left
  // out of the count.
  for (Node* child : grid->node().children())
    if (child->entity().name() == "Grid Layout" && !child->entity().destroyRequested()) ++layouts;
  EXPECT_EQ(layouts, 1);
  ExpectVec(grid->cells[0]->node().position(), {-1, 0, -0.5f});
}

TEST_F(MergeGrid, PurchasesFillColumnsRearFirstAndTheEleventhFindsTheGridFull) {
  LogCapture log;
  // A token rests midway between its two cells: rows 0 and 1 lie at z -1.5 and -0.5, so the rear
  // token of a column stands at -1.
  const Vec3 expected[] = {{-2, 0, -1}, {-2, 0, 1}, {-1, 0, -1}, {-1, 0, 1}, {0, 0, -1},
                           {0, 0, 1},   {1, 0, -1}, {1, 0, 1},   {2, 0, -1}, {2, 0, 1}};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    grid->AddObject();
    ASSERT_EQ(grid->objects.size(), static_cast<size_t>(i + 1));
    // This holds after the tenth purchase too, although no cell is left: the flag is raised by a
    // purchase that fails, not by the one that takes the last pair.
    EXPECT_FALSE(grid->isFull);
    CellObject& token = *grid->objects.back();
    ExpectVec(token.node().localPosition(), expected[i]);
    EXPECT_EQ(CellsOf(token), (std::vector<int>{2 * i, 2 * i + 1}));
    for (GridCell* c : token.currentCells) EXPECT_EQ(c->cellObject, &token);
  }
  EXPECT_FALSE(log.Contains("No empty cell"));
  grid->AddObject();
  EXPECT_TRUE(grid->isFull);
  EXPECT_EQ(grid->objects.size(), 10u);
  EXPECT_TRUE(log.Contains("No empty cell"));
}

TEST_F(MergeGrid, AFreePairLiesInOneColumn) {
  struct Case {
    const char* what;
    std::vector<int> held;  // cells held by some token
    std::vector<int> pair;  // expected, empty for none
  };
  // Cells 3 and 4 are neighbours in the list but lie in different columns, so they make no pair.
  // Two free cells with a held one between them make none either, and the search goes on to the
  // next column.
  const Case cases[] = {
      {"empty grid", {}, {0, 1}},
      {"rows 0 and 2 free in the first column", {1, 3}, {4, 5}},
      {"rows 1 and 2 free", {0, 3}, {1, 2}},
      {"last free cell of a column and first of the next", {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       {}},
      {"only the last column's front pair", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {18, 19}},
  };
  // This token only serves as a holder that is not null. It lets go of its own cells first, and
  // each case then writes the cells directly.
  CellObject& someone = PlaceOn(CarTypes::MachineGun, 0);
  someone.SetCells(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (GridCell* cell : grid->cells) cell->cellObject = nullptr;
    for (int i : c.held) grid->cells[static_cast<size_t>(i)]->cellObject = &someone;
    std::vector<int> found;
    for (GridCell* cell : grid->GetFirstEmptyCells({1, 2})) found.push_back(IndexOf(cell));
    EXPECT_EQ(found, c.pair);
  }
}

TEST_F(MergeGrid, ATokenPlacedOnRowsOneAndTwoRestsAtTheMiddleOfTheColumn) {
  CellObject& token = PlaceOn(CarTypes::Rocket, 1);
  ExpectVec(token.node().position(), {-2, 0, 0});
}

TEST_F(MergeGrid, FootprintRaysFindTheCellsUnderAToken) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);  // over Cell 1 and Cell 2
  struct Case {
    const char* what;
    Vec3 position;
    std::vector<int> cells;
  };
  // The token covers two cells along z. Centred on z = -2 it reaches for -2.5 and -1.5, and only
  // the second is a cell, so one cell comes back instead of none.
  const Case cases[] = {
      {"centred over its cells", {-2, 1, -1}, {0, 1}},
      {"half off the rear edge", {-2, 1, -2}, {0}},
      {"over the next column's middle pair", {-1, 1, 0}, {5, 6}},
      {"off the grid", {-4, 1, -1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    token.node().SetLocalPosition(c.position);
    std::vector<int> found;
    for (GridCell* cell : grid->GetCells(token)) found.push_back(IndexOf(cell));
    EXPECT_EQ(found, c.cells);
  }
}

TEST_F(MergeGrid, CheckCellFailsOnAMissOrAHeldCell) {
  CellObject& token = PlaceOn(CarTypes::MachineGun, 0);
  PlaceOn(CarTypes::MachineGun, 4);  // column -1, rear pair
  // The token gives up its cells so that the first case finds them free; the token on cells 4 and
  // 5 keeps its own for the last case.
  token.SetCells(nullptr);
  struct Case {
    const char* what;
    Vec3 position;
    bool ok;
    Vec3 middle;
  };
  const Case cases[] = {
      {"over its own free cells", {-2, 1, -1}, true, {-2, 0, -1}},
      {"front cell off the grid", {-2, 1, 2}, false, {}},
      {"over a held cell", {-1, 1, -1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    token.node().SetLocalPosition(c.position);
    // The result is all or nothing: one missed or held cell empties the list and leaves the middle
    // at zero, even when the other cell was good.
    auto [ok, found, middle] = grid->CheckCell(token);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(found.size(), c.ok ? 2u : 0u);
    ExpectVec(middle, c.middle);
  }
}

TEST_F(MergeGrid, TheMergeFormWithoutCellsCreatesNothing) {
  LogCapture log;
  grid->AddObject(&carTemplates[0], nullptr);
  EXPECT_TRUE(grid->objects.empty());
  EXPECT_TRUE(log.Contains("Cells null"));
}

// A purchase with nothing to buy fails like one on a full grid, so the coin side
// takes no coins for a car that never comes.
TEST_F(MergeGrid, APurchaseWithoutCarTemplatesCountsAsFailed) {
  grid->cellObjectTemplates.clear();
  grid->AddObject();
  EXPECT_TRUE(grid->objects.empty());
  EXPECT_TRUE(grid->isFull);
}

TEST_F(MergeGrid, ARestoredCarOnAFullGridIsDroppedWithoutMarkingItFull) {
  for (int i = 0; i < 10; ++i) PlaceOn(CarTypes::MachineGun, 2 * i);
  LogCapture log;
  // This form looks for a free pair itself, as a purchase does, but its failure leaves isFull
  // alone.
  grid->AddObject(&carTemplates[0]);
  EXPECT_EQ(grid->objects.size(), 10u);
  EXPECT_FALSE(grid->isFull);
  EXPECT_TRUE(log.Contains("No empty cell"));
}

TEST_F(MergeGrid, TheSpaceKeyAddsACarFreeOfChargeInADevelopmentBuildOnly) {
  using BuildType = StandardAssets::SettingsData::ReleaseSettings::BuildType;
  const struct {
    const char* what;
    BuildType buildType;
    size_t cars;
  } cases[] = {{"development", BuildType::development, 1}, {"release (the shipped data)", BuildType::release, 0}};
  InputSystem& input = InputSystem::Install(*engine);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilding the grid removes the car that the development case added, so each count starts
    // from zero.
    grid->PrepareGrid({5, 4});
    StandardAssets::SettingsData settings;
    settings.releaseSettings.buildType = c.buildType;
    // The global points at a local of this loop pass, so it must be cleared before the pass ends.
    StandardAssets::SA::Settings = &settings;
    StandardAssets::SA::SaveData->coins = 0;
    input.KeyDown(Key::Space);
    Frames(1);
    input.KeyUp(Key::Space);
    // The release gets a frame of its own, so the next case begins with the key up.
    Frames(1);
    EXPECT_EQ(grid->objects.size(), c.cars);
    EXPECT_EQ(StandardAssets::SA::SaveData->coins, 0);
    StandardAssets::SA::Settings = nullptr;
  }
}

TEST_F(MergeGrid, UpdateMultiplierTakesOnlyANumber) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {{"2.5", 2.5f}, {"abc", 2.5f}, {"3x", 2.5f}, {"-1", -1.0f}};
  // The cases run in order on one grid: 2.5 is taken first, and the two bad texts must leave it
  // standing. "3x" shows that a number at the front is not enough.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    grid->UpdateMultiplier(c.text);
    EXPECT_FLOAT_EQ(grid->slipMultiplier, c.expected);
  }
}

}  // namespace
