/*
 * Adds up frame time until the interval is reached, then asks the pool for one fixed text.
 */
#include "presentation/DamageIndicatorExample.h"

#include "platform/camera/Camera.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "presentation/DamageIndicator.h"

void DamageIndicatorExample::Update() {
  t_ += Time::deltaTime();
  if (t_ < seconds) return;
  // Time beyond the interval is dropped, and a missing pool or camera still costs a full wait.
  t_ = 0.0f;
  DamageIndicator* pool = DamageIndicator::scr.get();
  if (pool == nullptr) return;
  if (world) {
    pool->Show(node().position(), "10", DamageIndicator::ColorType::Red);
  } else if (const Camera* cam = Camera::main()) {
    const Vec3 screen = cam->WorldToScreenPoint(node().position());
    pool->Show(Vec3{screen.x, screen.y, 0.0f}, "10", DamageIndicator::ColorType::Green);
  }
}
