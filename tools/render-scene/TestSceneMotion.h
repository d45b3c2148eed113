#pragma once

#include "platform/core/Behaviour.h"

class HitFlash;

// Keeps the renderer's test scene alive: sways its entity from side to side
// and, when it has a flash, flashes it every flashEverySeconds.
class TestSceneMotion : public Behaviour {
 public:
  float swayMetres = 0.4f;
  float swaySeconds = 3.0f;
  float phase = 0.0f;
  float flashEverySeconds = 0.0f;  // 0: never

 protected:
  void Start() override;
  void Update() override;

 private:
  float baseX_ = 0.0f;
  float sinceFlash_ = 0.0f;
  HitFlash* flash_ = nullptr;
};
