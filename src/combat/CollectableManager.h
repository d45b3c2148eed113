#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"

class HealthPack;
struct Template;

// The level's health packs: three made before the first frame, placed on
// request; a pack taken or passed is gone for the rest of the level.
//
// Pool: made in Start, as children of this node; each pack's Init puts it in
// healthPackPool, hidden. A request takes a random one out of the pool, and a
// pack never comes back.
// Full: once three have been placed, every request places nothing and returns none.
class CollectableManager : public Behaviour {
 public:
  static inline SceneSingleton<CollectableManager> scr;

  const Template* healthPackTemplate = nullptr;
  std::vector<HealthPack*> healthPackPool;  // not yet placed
  Vec2 limit;  // lateral range of x
  int32_t healValue = 0;  // given to each car per pack

  // A random pack out of the pool; none when the pool is empty.
  HealthPack* GetHealthPack();
  // Places one at road distance (world z) `spawnPosition`; none when none is left.
  HealthPack* SpawnHealth(float spawnPosition);

 protected:
  void Awake() override;
  void Start() override;
};
