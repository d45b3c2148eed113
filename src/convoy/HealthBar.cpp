/*
 * Shows health as two fills, with the trailing one chasing the front one every frame.
 */
#include "convoy/HealthBar.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiImage.h"

namespace Vantor::HealthSystem {

void HealthBar::UpdateFillBar(float percent) {
  if (fillBar1 != nullptr) fillBar1->SetFillAmount(percent);
}

void HealthBar::Update() {
  if (fillBar1 == nullptr || fillBar2 == nullptr) return;
  // The step is at most deltaTime, so a drop from 1.0 to 0.6 takes 0.4 seconds to catch up.
  fillBar2->SetFillAmount(Mathf::MoveTowards(fillBar2->fillAmount(), fillBar1->fillAmount(), Time::deltaTime()));
}

}  // namespace Vantor::HealthSystem
