#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"

namespace registry {

// The stage director, enemies, boss: one line per behaviour, with the fields a template may set.
void AddStagesAndEnemies(ComponentRegistry& /*r*/) {}

}  // namespace registry
