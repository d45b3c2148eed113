#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"

class Obstacle;
struct Template;

// The scene's obstacles (barriers, cones, barrels): a fixed pool made before
// the first frame, placed at a random lateral position on request.
//
// Pool: every template is made three times in Start, as children of this
// node, in list order; each obstacle's Init puts it in obstaclePool, hidden.
// A request takes a random one out of the pool; it comes back once the convoy
// is 10 units past it (it stays shown where it was until placed again).
// Full: when every obstacle is out, a request places nothing and returns none.
class ObstacleManager : public Behaviour {
 public:
  enum class obstacleType : int32_t { barrier = 0, cone = 1, barrel = 2 };

  static inline SceneSingleton<ObstacleManager> scr;

  std::vector<const Template*> obstacleTemplates;  // each made three times
  std::vector<Obstacle*> obstaclePool;  // free to be placed
  Vec2 limit;  // lateral range of x
  int32_t obstacleDamage = 0;  // what a barrel deals on contact

  // A random obstacle out of the pool; none when the pool is empty.
  Obstacle* GetObstacle();
  // Places one at road distance (world z) `spawnPosition`; none when none is free.
  Obstacle* SpawnObstacle(float spawnPosition);

 protected:
  void Awake() override;
  // Makes the pool; the list has room for every obstacle, so returning one
  // during a run never allocates.
  void Start() override;
};
