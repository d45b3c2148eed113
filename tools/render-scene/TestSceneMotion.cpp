/*
 * Recomputes local x each frame from the clock and the x saved in Start, so the sway gathers no
 * drift.
 */
#include "TestSceneMotion.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mathf.h"

void TestSceneMotion::Start() {
  baseX_ = node().localPosition().x;
  flash_ = Get<HitFlash>();
}

void TestSceneMotion::Update() {
  const float t = static_cast<float>(Time::time());
  Vec3 p = node().localPosition();
  // phase counts cycles, not radians: at t = 0, 0.25 gives the full +swayMetres.
  p.x = baseX_ + std::sin((t / swaySeconds + phase) * 2.0f * Mathf::PI) * swayMetres;
  node().SetLocalPosition(p);
  if (flash_ != nullptr && flashEverySeconds > 0.0f) {
    sinceFlash_ += Time::deltaTime();
    if (sinceFlash_ >= flashEverySeconds) {
      // Drops the overshoot, so gaps can exceed flashEverySeconds by part of a frame.
      sinceFlash_ = 0.0f;
      flash_->Flash();
    }
  }
}
