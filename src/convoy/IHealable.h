#pragma once

#include <cstdint>

namespace Vantor::HealthSystem {

// Anything a health pack can heal; the pack also uses it to tell a car from
// whatever else runs into it.
class IHealable {
 public:
  virtual ~IHealable() = default;
  virtual void Heal(int32_t value) = 0;
};

}  // namespace Vantor::HealthSystem
