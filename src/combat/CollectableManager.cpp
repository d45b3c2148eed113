/*
 * Fills the level's pool of health packs in Start and places them on request. SpawnHealth draws
 * through GetHealthPack and gives the pack a random x between limit.x and limit.y.
 */
#include "combat/CollectableManager.h"

#include "combat/HealthPack.h"
#include "platform/core/PoolFill.h"
#include "platform/math/Random.h"

namespace {
constexpr int kPacksPerLevel = 3;
}

void CollectableManager::Awake() { scr.Set(*this); }

void CollectableManager::Start() {
  // Room is made first because each pack joins the pool during the fill, through its Init.
  healthPackPool.reserve(healthPackPool.size() + kPacksPerLevel);
  FillFromTemplate<HealthPack>(node(), healthPackTemplate, kPacksPerLevel,
                               {"CollectableManager", "HealthPack", "the level has no packs"},
                               [](HealthPack& pack) { pack.Init(); });
}

HealthPack* CollectableManager::GetHealthPack() { return TakeAtRandom(healthPackPool); }

HealthPack* CollectableManager::SpawnHealth(float spawnPosition) {
  HealthPack* pack = GetHealthPack();
  // An empty pool ends the request here, before a random number is drawn.
  if (pack == nullptr) return nullptr;
  const float x = Random::Range(limit.x, limit.y);
  pack->Spawn({x, 0.0f, spawnPosition});
  return pack;
}
