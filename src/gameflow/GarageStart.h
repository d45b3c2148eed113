#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

// Opens the garage when the game scene starts: builds the merge grid at the
// level's size and puts the saved cars back on it, once, before the first
// frame.
//
// TODO: the level's stage director does this at level start (with the grid size
// of the level's own data); when it exists, this behaviour and its entry in the
// game scene's data go.
class GarageStart : public Behaviour {
 public:
  Vec2 gridSize{5, 4};

 protected:
  void Start() override;
};
