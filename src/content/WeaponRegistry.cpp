#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"

namespace registry {

// The weapons: one line per behaviour, with the fields a template may set.
void AddWeapons(ComponentRegistry& /*r*/) {}

}  // namespace registry
