#pragma once

#include "convoy/Car.h"

class CellObject;

namespace Vantor::CarSystem {

// A car with an upgrade condition and a level step of its own; nothing in the
// game calls either yet.
class CarUpgrade : public Car {
 public:
  using Car::Upgrade;

  bool Condition() const { return true; }
  void Upgrade(CellObject& /*cellObject*/) { ++level; }
};

}  // namespace Vantor::CarSystem
