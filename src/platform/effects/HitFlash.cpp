#include "platform/effects/HitFlash.h"

#include "platform/core/Engine.h"

namespace {

// The frame's game time even inside a fixed step: a hit found by the physics
// step flashes from the frame it happened in, as the renderer sees it.
double FrameTime() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->clock().time : 0.0;
}

}  // namespace

void HitFlash::Flash() {
  flashed_ = true;
  flashTime_ = FrameTime();
}

float HitFlash::IntensityAt(double gameTime) const {
  if (!flashed_) return 0.0f;
  double elapsed = gameTime - flashTime_;
  if (elapsed < 0.0) return 0.0f;
  if (fadeOutSeconds <= 0.0f) return elapsed == 0.0 ? intensity : 0.0f;
  double left = 1.0 - elapsed / fadeOutSeconds;
  return left > 0.0 ? static_cast<float>(intensity * left) : 0.0f;
}

float HitFlash::currentIntensity() const { return IntensityAt(FrameTime()); }
