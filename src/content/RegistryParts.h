#pragma once

// The readers every part of the component registry shares, and the parts that
// live in files of their own (one per group of behaviours).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/FieldTable.h"
#include "platform/core/LayerBits.h"
#include "platform/math/Vec3.h"

class ComponentRegistry;

namespace registry {

// Common bounds. Distances are world units or interface units; times are seconds.
inline constexpr float kFar = 1e5f;
inline constexpr float kAngle = 3600.0f;
inline constexpr size_t kName = 200;
inline constexpr size_t kKeys = 64;

inline ValueReader<Vec3> Position() { return Read::Vector3(-kFar, kFar); }
inline ValueReader<Vec3> Size() { return Read::Vector3(0, kFar); }
inline ValueReader<float> Seconds() { return Read::Number(0, 3600); }

// Layers written as a list of layer numbers: [0, 5].
inline ValueReader<LayerBits> Layers() {
  return [](FieldSource& s, LayerBits& out) {
    std::vector<int32_t> layers;
    if (!Read::ListOf(Read::Integer(0, 31), 32)(s, layers)) return false;
    out = LayerBits::None();
    for (int32_t l : layers) out = out | LayerBits::Of(l);
    return true;
  };
}


// Weapons on the car templates (WeaponRegistry.cpp).
void AddWeapons(ComponentRegistry& r);
// The stage director, the enemies, the boss and the enemy check (StageRegistry.cpp).
void AddStagesAndEnemies(ComponentRegistry& r);
// The particle pool, damage stages, obstacles and health packs (EffectRegistry.cpp).
void AddEffectsObstaclesAndPacks(ComponentRegistry& r);
// Floating damage numbers and the praise banner (FeedbackRegistry.cpp).
void AddNumbersAndBanner(ComponentRegistry& r);

}  // namespace registry
