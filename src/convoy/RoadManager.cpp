/*
 * Recycles a fixed set of road pieces by watching how far the target has travelled since the last
 * move and placing the rearmost piece ahead of the others.
 */
#include "convoy/RoadManager.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"

bool RoadManager::CanRun() {
  if (target != nullptr && !roads.empty() && roadLength > 0.0f) return true;
  // The check runs every frame, so the flag keeps a broken setup from filling the log.
  if (!warned_) {
    warned_ = true;
    Log::Warning(target == nullptr ? "RoadManager: no target; the road stands still"
                 : roads.empty()   ? "RoadManager: no road pieces; the road stands still"
                                   : "RoadManager: the piece length is not above 0; the road stands still");
  }
  return false;
}

void RoadManager::Start() {
  if (!CanRun()) return;
  lastZ = target->position().z;
}

void RoadManager::Update() {
  if (!CanRun()) return;
  const float z = target->position().z;
  ZDistance = z - lastZ;
  if (ZDistance / roadLength > 1.0f) {
    ZDistance = 0.0f;
    lastZ = z;
    MovePiece();
  }
}

void RoadManager::MovePiece() {
  // An index outside the list restarts at the first piece before it is used.
  if (index < 0 || index >= static_cast<int>(roads.size())) index = 0;
  // A missing piece keeps its turn in the order; there is just nothing to lift.
  if (Node* piece = roads[static_cast<size_t>(index)])
    piece->SetLocalPosition(Vec3{0.0f, 0.0f, 1.0f} * roadLength * (travelledRoad + static_cast<float>(roads.size())));
  // Counted after placing: with 3 pieces of length 10, the first move puts piece 0 at z 30, the
  // second puts piece 1 at 40.
  travelledRoad += 1.0f;
  index += 1;
  if (index >= static_cast<int>(roads.size())) index = 0;
}
