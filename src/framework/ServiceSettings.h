#pragma once

#include <string>

namespace StandardAssets {

// Identifiers of the outside services, kept in the resources ("ServiceSettings")
// rather than in code.
struct ServiceSettings {
  std::string socialAppId;
};

}  // namespace StandardAssets
