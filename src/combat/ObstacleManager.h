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
};
