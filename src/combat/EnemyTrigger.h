#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"

class Entity;

// Decides whether the convoy may fire at all: while a run is in progress it
// looks for enemies within `radius` every `interval` seconds and sets the
// convoy's canAttack to what it found. Between checks the value stays.
class EnemyTrigger : public Behaviour {
 public:
  LayerBits layerMask;  // the enemies' and the boss's layers
  float radius = 0.0f;
  float interval = 0.0f;  // seconds between checks

  // The list is kept at this size from creation, so a check never allocates.
  static constexpr size_t kFound = 64;

 protected:
  void Awake() override;
  void Update() override;

 private:
  float t = 0.0f;  // seconds since the last check
  std::vector<Entity*> found;
};
