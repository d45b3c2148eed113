/*
 * Counts a prop's health down, reports each hit through one of two events and shows the damage as
 * a floating number.
 */
#include "convoy/Health.h"

#include <algorithm>

#include "presentation/DamageIndicator.h"

namespace Vantor::HealthSystem {

void Health::InitializeHealth(int32_t startingHealth) { currentHealth_ = std::max<int32_t>(0, startingHealth); }

void Health::GetHit(int32_t damageValue) {
  currentHealth_ -= damageValue;
  // A hit of 12 on 10 health leaves -2, so the test is for 0 or below, not for exactly 0.
  if (currentHealth_ <= 0)
    OnDeath.Invoke();
  else
    OnHit.Invoke();
  ShowDamageNumber(damageValue);
}

void Health::ShowDamageNumber(int32_t damageValue) {
  DamageIndicator::ShowAmount(node().position(), '-', damageValue, DamageIndicator::ColorType::White);
}

}  // namespace Vantor::HealthSystem
