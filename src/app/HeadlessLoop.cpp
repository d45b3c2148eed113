#include "app/HeadlessLoop.h"

#include <chrono>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

HeadlessLoop::Summary HeadlessLoop::Run(Engine& engine, int64_t frames) {
  const auto start = std::chrono::steady_clock::now();
  Summary s;
  for (; s.frames < frames; ++s.frames) engine.Step(kStepSeconds);
  s.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  s.gameSeconds = engine.clock().time;
  s.scene = engine.scenes().activeScene().name();
  for (const auto& e : engine.entities()) s.entities += e != nullptr ? 1 : 0;
  return s;
}

std::string HeadlessLoop::Describe(const Summary& s) {
  char line[256];
  std::snprintf(line, sizeof line, "headless: %lld frames, %.2f s of game time in %.2f s, scene '%s', %d entities",
                static_cast<long long>(s.frames), s.gameSeconds, s.realSeconds, s.scene.c_str(), s.entities);
  return line;
}
