#pragma once

#include <vector>

#include "combat/ObstacleManager.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

class Breakable;

// One obstacle on the road, made of breakable pieces. Made once by the
// ObstacleManager, placed (shown and repaired) again and again.
//
// Lifecycle: in the pool, hidden, after Init → placed by Spawn (shown, whole)
// → pieces broken by contact → passed: back in the pool once the convoy is
// more than 10 units past it, still shown where it stands → placed again.
class Obstacle : public Behaviour {
 public:
  ObstacleManager::obstacleType myType = ObstacleManager::obstacleType::barrier;  // decides particles and damage

  // Joins the end of the manager's pool, finds its pieces (those on active
  // entities, in hierarchy order), has each record its fragments' resting
  // places and hides itself.
  void Init();
  // Leaves the pool (if it is in it), stands at `position`, shows itself and
  // repairs every piece.
  void Spawn(Vec3 position);
  // Breaks every piece, once until the next Spawn.
  void Break();

  const std::vector<Breakable*>& breakables() const { return breakables_; }
  bool breaked() const { return breaked_; }  // broken whole through Break
  bool inPool() const { return inPool_; }    // given back after the convoy passed

  // The convoy must be further than this past an obstacle to free it.
  static constexpr float kPassedDistance = 10.0f;

 protected:
  // While shown: goes back to the pool once the convoy is past it.
  void Update() override;

 private:
  std::vector<Breakable*> breakables_;
  bool breaked_ = false;
  bool inPool_ = false;
};
