#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"

namespace registry {

// The particles, damage stages, obstacles, health packs: one line per behaviour, with the fields a template may set.
void AddEffectsObstaclesAndPacks(ComponentRegistry& /*r*/) {}

}  // namespace registry
