#pragma once

#include <cstdint>

namespace Vantor::HealthSystem {

// Anything a weapon or an obstacle can hurt: the cars, the enemies, the boss.
// Found on an entity with entity.Get<IDamageable>().
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void OnDamage(int32_t damage) = 0;
};

}  // namespace Vantor::HealthSystem
