/*
 * Turns the garage's tokens into the convoy and keeps its slots and steering limits in step with
 * the cars left. Play enlists the cars either in lattice order, with slots from a table by car
 * count, or where they stand, with slots taken from their positions. Each death comes back through
 * UpdateCarList, which ends the run or adjusts the slots by the same mode. Save and Load carry the
 * car types between the convoy, the save data and the garage grid.
 */
#include "convoy/CarManager.h"

#include <algorithm>
#include <string>

#include "convoy/Car.h"
#include "convoy/MovementController.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "garage/CellObject.h"
#include "garage/MergeManager.h"
#include "garage/MoneyManager.h"
#include "geometry/Utils.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

using StandardAssets::SA;

namespace Vantor::CarSystem {

// Cars find the manager through scr, in Move, Death and the merge, and do without it while it is
// unset.
void CarManager::Awake() { scr.Set(*this); }

void CarManager::Enlist(CellObject& token) {
  Car* car = token.Get<Car>();
  if (car == nullptr) {
    Log::Warning("CarManager: a token without a car stays on the grid: " + token.entity().name());
    return;
  }
  // Success shows only as a longer carList, which PlayKeepingStartPositions relies on.
  carList.push_back(car);
  token.SetEnabled(false);
  token.node().SetParent(nullptr, true);
}

void CarManager::Play() {
  MergeManager* grid = MergeManager::scr.get();
  if (grid == nullptr) {
    Log::Warning("CarManager: no merge grid in the scene; the convoy stays empty");
    return;
  }
  // Every slot list of the table fits, so a loss during the run never allocates.
  size_t largest = 0;
  for (const Positions& p : positions) largest = std::max(largest, p.positions.size());
  carPositionList.reserve(largest);
  if (keepStartPosition)
    PlayKeepingStartPositions();
  else
    PlayFormation();
}

void CarManager::PlayFormation() {
  // Starts from an empty list, so playing again does not enlist cars twice.
  carList.clear();
  const std::vector<CellObject*> tokens = MergeManager::scr->getActiveCells();
  carList.reserve(tokens.size());
  // The scan order sets the order of carList: front row first, and left to right within a row. A
  // token that matches no lattice point at height 0 is not enlisted.
  for (int z = kLatticeFrontRow; z >= kLatticeRearRow; --z)
    for (int x = kLatticeLeftColumn; x <= kLatticeRightColumn; ++x)
      for (CellObject* token : tokens)
        if (token->node().position() == Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z))) Enlist(*token);
  TakeFormation();
}

void CarManager::PlayKeepingStartPositions() {
  const std::vector<CellObject*> tokens = MergeManager::scr->getActiveCells();
  carList.reserve(carList.size() + tokens.size());
  carPositionList.reserve(carList.size() + tokens.size());
  for (CellObject* token : tokens) {
    const size_t before = carList.size();
    Enlist(*token);
    // The token had no car: skipping it keeps carList and carPositionList the same length.
    if (carList.size() == before) continue;
    Car* car = carList.back();
    carPositionList.push_back(token->node().position());
    // Token and car share one entity, so this equals the slot stored just above. UpdateCarList
    // later finds the slot by that equality.
    car->startPosition = car->node().position();
  }
  xPositions.clear();
  for (Car* car : carList) xPositions.push_back(car->node().position().x);
  UpdateLimits();
}

void CarManager::TakeFormation() {
  const size_t n = carList.size();
  if (n == 0) {
    Log::Warning("CarManager: no car rests on the convoy lattice; the convoy is empty");
    return;
  }
  // Entry n - 1 serves n cars, so three cars use index 2. Both tables are checked before either is
  // used, so that slots and limit change together or not at all.
  if (n > positions.size() || movementController == nullptr || n > movementController->limits.size()) {
    Log::Error("CarManager: the formation table or the movement limits have no entry for " + std::to_string(n) +
               " cars; the slots stay as they were");
    return;
  }
  carPositionList = positions[n - 1].positions;
  movementController->currentLimit = movementController->limits[n - 1];
}

void CarManager::UpdateLimits() {
  if (carList.empty()) return;
  xPositions.clear();
  // Start positions, not current ones: the limits describe the convoy's shape and must not shift
  // as it steers.
  for (Car* car : carList) xPositions.push_back(car->startPosition.x);
  if (movementController != nullptr) {
    // How far the convoy may move sideways before an outer car reaches the road's edge. With a
    // half width of 5 and cars starting at x = -1 and x = 3, the limit runs from -4 to 2.
    movementController->currentLimit = Vec2(-kRoadHalfWidth - Utils::GetLowestFloat(xPositions).first,
                                            kRoadHalfWidth - Utils::GetHighestFloat(xPositions).first);
    movementController->xOffset = Utils::GetAvarage(xPositions).first;
    if (node().childCount() > 0) node().GetChild(0)->SetLocalPosition(Vec3(movementController->xOffset, 0, 0));
  }
}

void CarManager::UpdateCarList(Car& deadCar) {
  // Only a member of the convoy can end the run or re-form it; a car that never
  // joined (a garage token off the lattice) leaves nothing behind.
  if (std::erase(carList, &deadCar) == 0) return;
  if (carList.empty()) {
    if (GameManager* game = GameManager::instance.get())
      game->Lose();
    else
      Log::Warning("CarManager: the last car is lost but there is no game manager to end the run");
    return;
  }
  if (keepStartPosition) {
    // The other cars hold their places in this mode, so only the lost car's slot goes. The exact
    // comparison works because both values were taken from the same entity at the start.
    auto slot = std::find_if(carPositionList.begin(), carPositionList.end(), [&](Vec3 s) {
      return s.x == deadCar.startPosition.x && s.y == deadCar.startPosition.y && s.z == deadCar.startPosition.z;
    });
    if (slot != carPositionList.end()) carPositionList.erase(slot);
    UpdateLimits();
    return;
  }
  // The dead car is already off the list, so this takes the slots for the smaller count: five cars
  // less one use positions[3].
  TakeFormation();
  // After the new slots are in place, each car's start delay runs again, and until it is over the
  // car drives straight on.
  for (Car* car : carList) car->Reset();
}

void CarManager::Save() {
  auto& save = SA::SaveData.value();
  if (save == nullptr) return;
  save->cars.Clear();
  // The enum's number is what gets stored, and Load uses it as an index into cellObjectTemplates.
  // Renumbering the types would change what existing saves mean.
  for (const Car* car : carList) save->cars.Add(static_cast<int32_t>(car->carType));
}

void CarManager::Load() {
  MergeManager* grid = MergeManager::scr.get();
  const auto& save = SA::SaveData.value();
  if (grid == nullptr || save == nullptr) return;
  for (int32_t i = 0; i < save->cars.Count(); ++i) {
    const int32_t type = save->cars[i];
    // The sign is tested before the cast to size_t. An entry that fails is skipped and the rest
    // still load.
    if (type < 0 || static_cast<size_t>(type) >= cellObjectTemplates.size() || cellObjectTemplates[static_cast<size_t>(type)] == nullptr) {
      Log::Warning("CarManager: the saved car type " + std::to_string(type) + " has no token template; it is left out");
      continue;
    }
    grid->AddObject(cellObjectTemplates[static_cast<size_t>(type)]);
  }
  // Counts what is on the grid rather than in the save, so entries left out above do not count.
  RefreshGarageButtons(static_cast<int32_t>(grid->objects.size()));
}

void CarManager::RefreshGarageButtons(int32_t carsOnGrid) {
  MoneyManager* money = MoneyManager::scr.get();
  if (money == nullptr) return;
  money->startBtnSettings.ButtonGrayControl();
  // The count goes in before the price is calculated, and the button's gray state is refreshed
  // after both.
  money->addBtnSettings.btnIndex = carsOnGrid;
  money->addBtnSettings.CalculatePrice();
  money->addBtnSettings.ButtonGrayControl();
  money->startBtnSettings.ButtonGrayControl();
  money->TextUpdate();
}

}  // namespace Vantor::CarSystem
