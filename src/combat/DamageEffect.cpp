#include "combat/DamageEffect.h"

#include <algorithm>

#include "platform/effects/Emitter.h"

void DamageEffect::Start() {
  // Highest threshold first, equal ones in their order. An insertion sort: a few
  // stages, and unlike stable_sort it takes no buffer (an enemy of a later stage
  // starts in the middle of a run).
  for (size_t i = 1; i < effectList.size(); ++i)
    for (size_t j = i; j > 0 && effectList[j - 1].percent < effectList[j].percent; --j)
      std::swap(effectList[j - 1], effectList[j]);
}

const DamageEffect::EffectSpecs* DamageEffect::GetEffect(float percent) const {
  const EffectSpecs* result = nullptr;
  for (const EffectSpecs& e : effectList)
    if (e.percent >= percent) result = &e;
  return result;
}

namespace {
void StopAll(const DamageEffect::EffectSpecs& stage) {
  for (Emitter* e : stage.particles)
    if (e != nullptr) e->Stop(true, Emitter::StopMode::StopEmitting);
}
}  // namespace

void DamageEffect::Up(float percent) {
  oldEffect = currentEffect;
  currentEffect = GetEffect(percent);
  if (currentEffect == nullptr) {
    if (oldEffect != nullptr) StopAll(*oldEffect);
    return;
  }
  if (currentEffect->stopPrevious && oldEffect != nullptr) StopAll(*oldEffect);
  for (Emitter* e : currentEffect->particles)
    if (e != nullptr && !e->isPlaying()) e->Play();
}
