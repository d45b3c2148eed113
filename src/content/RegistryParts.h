#pragma once

// The readers every part of the component registry shares, and the parts: one
// file per folder of the game (or group of behaviours within one), each
// registering its behaviours with their field tables.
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

// Drawing, cameras, physics, particles, lines, hit flashes, animation (EngineRegistry.cpp).
void AddEngineBehaviours(ComponentRegistry& r);
// Interface roots and scaling, rectangles, images, texts, groups, text input, the portrait set-up
// of a root and the fade-in of an image (InterfaceRegistry.cpp).
void AddInterfacePieces(ComponentRegistry& r);
// The fade, the loading bar, the developer panel and the other framework widgets (FrameworkRegistry.cpp).
void AddFramework(ComponentRegistry& r);
// The phase controller, the level selection, the level HUD, the scenery theme and the phase relays (GameflowRegistry.cpp).
void AddGameFlow(ComponentRegistry& r);
// The panels, their buttons and level texts (PanelRegistry.cpp).
void AddPanels(ComponentRegistry& r);
// The camera rig, the billboards, the pop, warning and disappear effects and the
// stick-figure poses (PresentationRegistry.cpp).
void AddCameraAndEffects(ComponentRegistry& r);
// The merge grid, the car tokens, the coins and the coin flight (GarageRegistry.cpp).
void AddGarage(ComponentRegistry& r);
// The cars, their health, the convoy, its steering and the road (ConvoyRegistry.cpp).
void AddConvoy(ComponentRegistry& r);
// Weapons on the car templates (WeaponRegistry.cpp).
void AddWeapons(ComponentRegistry& r);
// The stage director, the enemies, the boss and the enemy check (StageRegistry.cpp).
void AddStagesAndEnemies(ComponentRegistry& r);
// The particle pool, damage stages, obstacles and health packs (EffectRegistry.cpp).
void AddEffectsObstaclesAndPacks(ComponentRegistry& r);
// Floating damage numbers and the praise banner (FeedbackRegistry.cpp).
void AddNumbersAndBanner(ComponentRegistry& r);

}  // namespace registry
