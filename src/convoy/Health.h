#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/EventHook.h"

namespace Vantor::HealthSystem {

// A plain health counter for props wired up in the template data: every hit
// raises OnHit, the one that empties it raises OnDeath. The cars keep their own
// health (Car).
class Health : public Behaviour {
 public:
  EventHook OnDeath;
  EventHook OnHit;

  int32_t currentHealth() const { return currentHealth_; }

  void InitializeHealth(int32_t startingHealth);
  void GetHit(int32_t damageValue);

 private:
  // "-<damage>" in white at this spot.
  void ShowDamageNumber(int32_t damageValue);

  int32_t currentHealth_ = 0;
};

}  // namespace Vantor::HealthSystem
