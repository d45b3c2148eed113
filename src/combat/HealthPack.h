#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

// A health pack on the road. When a car drives into its trigger volume every
// car of the convoy is healed by the manager's healValue and the pack is gone;
// a pack the convoy passes by more than 10 units is gone too. Gone means
// hidden for the rest of the level: it never returns to the pool.
class HealthPack : public Behaviour {
 public:
  // Joins the end of the manager's pool and hides itself.
  void Init();
  // Stands at `position` and shows itself.
  void Spawn(Vec3 position);
  // Leaves the pool (if it is in it) and hides itself.
  void Hide();

  // The convoy must be further than this past a pack to lose it.
  static constexpr float kPassedDistance = 10.0f;

 protected:
  // While shown: hides itself once the convoy is past it.
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
};
