#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

class CellObject;
class MovementController;
struct Template;

namespace Vantor::CarSystem {

class Car;

// Turns the garage into the convoy and back. When the run starts it takes the
// car tokens off the merge grid in a fixed order and gives each car a slot; when
// a car is destroyed it re-forms the survivors, or loses the run when none is
// left; at the end of the run it writes the surviving car types into the save
// record, and at the next level's start it rebuilds the garage from them.
//
// Two modes: the formation mode puts the cars on the slots of `positions` for
// their number; the keep-start-position mode keeps every car where it stood in
// the garage and derives the sideways limits from the cars' spread.
class CarManager : public Behaviour {
 public:
  // The car types. The value is also the place in the merge chain, the index of
  // the type's token template and what the save file stores.
  enum class CarTypes : int32_t { MachineGun = 0, MachineGun2 = 1, FlameThrower = 2, Rocket = 3, Plasma = 4, empty = 5 };

  // One formation: the slot offsets from the convoy anchor, one per member.
  struct Positions {
    std::string name;  // "List 1", "List 2" …: a label for whoever edits the table
    std::vector<Vec3> positions;
  };

  static inline SceneSingleton<CarManager> scr;

  MovementController* movementController = nullptr;
  // One token template per car type, at the index of its CarTypes value.
  std::vector<const Template*> cellObjectTemplates;
  std::vector<Car*> carList;  // the convoy in formation order: car i takes slot i
  // Entry k is the formation for k + 1 members (the enemy stages use it too).
  std::vector<Positions> positions;
  bool canAttack = false;  // the weapons may fire
  bool keepStartPosition = false;
  std::vector<Vec3> carPositionList;  // slot i: car i's offset from the anchor
  std::vector<float> xPositions;      // the cars' start x (keep-start-position mode)

  // The run starts: the tokens on the grid become the convoy.
  void Play();
  // A car of the convoy was destroyed.
  void UpdateCarList(Car& deadCar);
  // The run ended: the surviving car types go into the save record.
  void Save();
  // The level starts (right after the grid is built): the saved cars go back on the grid.
  void Load();
  // Keep-start-position mode: the anchor's limits and the convoy's middle from the cars' start x.
  void UpdateLimits();

  // The lattice the formation mode scans, rows front first, columns left first.
  static constexpr int kLatticeFrontRow = 1;
  static constexpr int kLatticeRearRow = -1;
  static constexpr int kLatticeLeftColumn = -2;
  static constexpr int kLatticeRightColumn = 2;
  // Keep-start-position mode holds every car within this x of the road's middle.
  static constexpr float kRoadHalfWidth = 3.0f;

 protected:
  void Awake() override;

 private:
  void Enlist(CellObject& token);
  // Slots and limits of the formation for the current number of cars; a table
  // without an entry for it is reported and changes nothing.
  void TakeFormation();
  void PlayFormation();
  void PlayKeepingStartPositions();
  // The garage buttons and the price from the restored cars: the purchase
  // index becomes the cars on the grid.
  void RefreshGarageButtons(int32_t carsOnGrid);
};

}  // namespace Vantor::CarSystem
