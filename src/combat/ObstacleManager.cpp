/*
 * Fills the pool of obstacles once in Start and then serves requests from it. SpawnObstacle takes
 * a random free one and has it stand at a random x; the obstacle itself comes back to the list
 * later.
 */
#include "combat/ObstacleManager.h"

#include "combat/Obstacle.h"
#include "platform/core/PoolFill.h"
#include "platform/math/Random.h"

namespace {
constexpr int kCopiesPerTemplate = 3;
}

void ObstacleManager::Awake() { scr.Set(*this); }

void ObstacleManager::Start() {
  // Four templates reserve room for 12 obstacles on top of those already listed.
  obstaclePool.reserve(obstaclePool.size() + obstacleTemplates.size() * kCopiesPerTemplate);
  for (const Template* t : obstacleTemplates)
    FillFromTemplate<Obstacle>(node(), t, kCopiesPerTemplate, {"ObstacleManager", "Obstacle", "it is left out"},
                               [](Obstacle& obstacle) { obstacle.Init(); });
}

Obstacle* ObstacleManager::GetObstacle() { return TakeAtRandom(obstaclePool); }

Obstacle* ObstacleManager::SpawnObstacle(float spawnPosition) {
  Obstacle* obstacle = GetObstacle();
  if (obstacle == nullptr) return nullptr;
  const float x = Random::Range(limit.x, limit.y);
  obstacle->Spawn({x, 0.0f, spawnPosition});
  return obstacle;
}
