/*
 * Answers each query from the clock of the current Engine, or from a default-constructed clock
 * when there is none, so reads work without an engine.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace {

const Engine::Clock& ClockOf() {
  // Static because callers keep the returned reference.
  static const Engine::Clock stopped{};
  Engine* e = Engine::Current();
  return e != nullptr ? e->clock() : stopped;
}

}  // namespace

float Time::deltaTime() {
  const auto& c = ClockOf();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return ClockOf().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return ClockOf().fixedDeltaTime; }
float Time::timeScale() { return ClockOf().timeScale; }
// A negative scale is stored as 0, so scaled time cannot be asked to run backwards; without a
// current engine the call does nothing.
void Time::SetTimeScale(float scale) {
  if (Engine* e = Engine::Current()) e->clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
double Time::time() {
  const auto& c = ClockOf();
  return c.inFixedStep ? c.fixedTime : c.time;
}
double Time::unscaledTime() { return ClockOf().unscaledTime; }
uint64_t Time::frameCount() { return ClockOf().frameCount; }
