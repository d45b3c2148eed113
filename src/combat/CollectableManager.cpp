#include "combat/CollectableManager.h"

#include "combat/HealthPack.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/math/Random.h"

namespace {
constexpr int kPacksPerLevel = 3;
}

void CollectableManager::Awake() { scr.Set(*this); }

void CollectableManager::Start() {
  if (healthPackTemplate == nullptr) {
    Log::Error("CollectableManager: no health pack template; the level has no packs");
    return;
  }
  healthPackPool.reserve(healthPackPool.size() + kPacksPerLevel);
  Engine& engine = entity().engine();
  for (int n = 0; n < kPacksPerLevel; ++n) {
    Entity& made = engine.Instantiate(*healthPackTemplate, &node());
    HealthPack* pack = made.Get<HealthPack>();
    if (pack == nullptr) {
      Log::Error("CollectableManager: the template " + healthPackTemplate->name + " carries no HealthPack; the level has no packs");
      engine.Destroy(made);
      return;
    }
    pack->Init();
  }
}

HealthPack* CollectableManager::GetHealthPack() {
  if (healthPackPool.empty()) return nullptr;
  const int i = Random::Range(0, static_cast<int>(healthPackPool.size()));
  HealthPack* pack = healthPackPool[static_cast<size_t>(i)];
  healthPackPool.erase(healthPackPool.begin() + i);
  return pack;
}

HealthPack* CollectableManager::SpawnHealth(float spawnPosition) {
  HealthPack* pack = GetHealthPack();
  if (pack == nullptr) return nullptr;
  const float x = Random::Range(limit.x, limit.y);
  pack->Spawn({x, 0.0f, spawnPosition});
  return pack;
}
