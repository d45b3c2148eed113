#pragma once

#include "platform/core/Behaviour.h"

class CellObject;

// One cell of the merge grid. It sits on the node of the cell's collider, so a
// ray that hits the collider finds the cell, and remembers which token holds it.
class GridCell : public Behaviour {
 public:
  CellObject* cellObject = nullptr;  // the token on this cell, or none

  void Set(CellObject* holder) { cellObject = holder; }
};
