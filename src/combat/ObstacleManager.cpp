#include "combat/ObstacleManager.h"

#include "combat/Obstacle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/math/Random.h"

namespace {
constexpr int kCopiesPerTemplate = 3;
}

void ObstacleManager::Awake() { scr.Set(*this); }

void ObstacleManager::Start() {
  obstaclePool.reserve(obstaclePool.size() + obstacleTemplates.size() * kCopiesPerTemplate);
  Engine& engine = entity().engine();
  for (const Template* t : obstacleTemplates) {
    if (t == nullptr) {
      Log::Error("ObstacleManager: an obstacle template is missing; it is left out");
      continue;
    }
    for (int n = 0; n < kCopiesPerTemplate; ++n) {
      Entity& made = engine.Instantiate(*t, &node());
      Obstacle* obstacle = made.Get<Obstacle>();
      if (obstacle == nullptr) {
        Log::Error("ObstacleManager: the template " + t->name + " carries no Obstacle; it is left out");
        engine.Destroy(made);
        break;
      }
      obstacle->Init();
    }
  }
}

Obstacle* ObstacleManager::GetObstacle() {
  if (obstaclePool.empty()) return nullptr;
  const int i = Random::Range(0, static_cast<int>(obstaclePool.size()));
  Obstacle* obstacle = obstaclePool[static_cast<size_t>(i)];
  obstaclePool.erase(obstaclePool.begin() + i);
  return obstacle;
}

Obstacle* ObstacleManager::SpawnObstacle(float spawnPosition) {
  Obstacle* obstacle = GetObstacle();
  if (obstacle == nullptr) return nullptr;
  const float x = Random::Range(limit.x, limit.y);
  obstacle->Spawn({x, 0.0f, spawnPosition});
  return obstacle;
}
