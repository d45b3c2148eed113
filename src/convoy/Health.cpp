#include "convoy/Health.h"

#include <algorithm>

namespace Vantor::HealthSystem {

void Health::InitializeHealth(int32_t startingHealth) { currentHealth_ = std::max<int32_t>(0, startingHealth); }

void Health::GetHit(int32_t damageValue) {
  currentHealth_ -= damageValue;
  if (currentHealth_ <= 0)
    OnDeath.Invoke();
  else
    OnHit.Invoke();
  ShowDamageNumber(damageValue);
}

void Health::ShowDamageNumber(int32_t /*damageValue*/) {}

}  // namespace Vantor::HealthSystem
