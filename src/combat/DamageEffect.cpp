#include "combat/DamageEffect.h"

#include <algorithm>

#include "platform/effects/Emitter.h"

void DamageEffect::Start() {
  std::stable_sort(effectList.begin(), effectList.end(),
                   [](const EffectSpecs& a, const EffectSpecs& b) { return a.percent > b.percent; });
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
