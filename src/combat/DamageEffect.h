#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

class Emitter;

// How badly a car or an enemy is hurt, shown by emitters (smoke, fire): a list
// of stages, each with a health-fraction threshold; the stage matching the
// current fraction plays.
class DamageEffect : public Behaviour {
 public:
  struct EffectSpecs {
    float percent = 0.0f;  // health fraction threshold, 0..1
    std::vector<Emitter*> particles;
    bool stopPrevious = false;  // entering this stage stops the stage before it
  };

  std::vector<EffectSpecs> effectList;  // sorted by threshold, highest first, before the first frame

  // The current health fraction (health / full health; may be negative).
  void Up(float percent);
  // The stage with the lowest threshold still at or above the fraction; none above every threshold.
  const EffectSpecs* GetEffect(float percent) const;

 protected:
  void Start() override;

 private:
  const EffectSpecs* currentEffect = nullptr;
  const EffectSpecs* oldEffect = nullptr;
};
