#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

class Node;

// Keeps the road under the convoy endless. The road is a short chain of equal
// pieces laid end to end along +z under a parent that stays put; each time the
// target has gone more than one piece length since the last move, the next
// piece in turn is lifted from behind and put in front of the chain. Nothing is
// created or destroyed while the road runs.
class RoadManager : public Behaviour {
 public:
  // The node whose travel along z drives the road (the convoy, or a node that
  // travels with it). Set in the level data: every level's road follows the
  // convoy anchor.
  Node* target = nullptr;
  // Length of one piece along z, in world units.
  float roadLength = 0.0f;
  // The pieces, in the order in which they are moved to the front. They start
  // at the local positions (0, 0, k × roadLength), k = 0 … count − 1.
  std::vector<Node*> roads;

  // The piece to move next.
  int index = 0;
  // The target's travel along z since the last move.
  float ZDistance = 0.0f;
  // The target's world z at the last move.
  float lastZ = 0.0f;
  // The number of pieces moved so far.
  float travelledRoad = 0.0f;

 protected:
  // Takes the target's z as the start of the travel.
  void Start() override;
  // At most one piece moves per frame; travel beyond one piece length is not
  // carried over to the next move.
  void Update() override;

 private:
  void MovePiece();
  // False (after one log line) when the road cannot run: no target, no pieces
  // or no piece length.
  bool CanRun();
  bool warned_ = false;
};
