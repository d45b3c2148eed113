#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"

namespace registry {

// The damage numbers, banner: one line per behaviour, with the fields a template may set.
void AddNumbersAndBanner(ComponentRegistry& /*r*/) {}

}  // namespace registry
