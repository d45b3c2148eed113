#include "platform/effects/HitFlash.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/math/Rgba.h"

TEST(HitFlash, FadesLinearlyFromItsIntensityOverItsFadeTime) {
  Engine engine;
  HitFlash& flash = engine.CreateEntity("car").Add<HitFlash>();
  flash.colour = Rgba(1.0f, 0.5f, 0.0f, 1.0f);
  flash.fadeOutSeconds = 0.2f;
  flash.intensity = 2.0f;
  EXPECT_FALSE(flash.isFlashing());
  engine.Step(0.05f);
  flash.Flash();
  const double start = engine.clock().time;
  struct Case {
    double after;
    float intensity;
  };
  const Case cases[] = {{-0.01, 0.0f}, {0.0, 2.0f}, {0.05, 1.5f}, {0.1, 1.0f}, {0.2, 0.0f}, {0.5, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    EXPECT_NEAR(flash.IntensityAt(start + c.after), c.intensity, 1e-4f);
  }
  // What the renderer reads, frame by frame.
  EXPECT_EQ(flash.tint(), Rgba(2.0f, 1.0f, 0.0f, 2.0f));
  engine.Step(0.1f);
  EXPECT_NEAR(flash.currentIntensity(), 1.0f, 1e-4f);
  EXPECT_NEAR(flash.tint().g, 0.5f, 1e-4f);
  // A second hit during the fade starts again at full strength.
  flash.Flash();
  EXPECT_NEAR(flash.currentIntensity(), 2.0f, 1e-4f);
  engine.Step(0.25f);
  EXPECT_FALSE(flash.isFlashing());
  EXPECT_EQ(flash.tint(), Rgba(0.0f, 0.0f, 0.0f, 0.0f));
}

namespace {

// Flashes its target from the physics step, as a trigger enter would.
class FixedStepHitter : public Behaviour {
 public:
  HitFlash* target = nullptr;

 protected:
  void FixedUpdate() override {
    if (target != nullptr) target->Flash();
    target = nullptr;
  }
};

}  // namespace

TEST(HitFlash, AFlashFromThePhysicsStepStartsAtFullStrengthInItsFrame) {
  Engine engine;
  Entity& enemy = engine.CreateEntity("enemy");
  HitFlash& flash = enemy.Add<HitFlash>();
  flash.fadeOutSeconds = 0.1f;
  enemy.Add<FixedStepHitter>().target = &flash;
  // 0.03 s leaves a third of a fixed step in the accumulator: the fixed clock
  // (0.02) is behind the frame clock (0.03) the renderer draws at.
  engine.Step(0.03f);
  EXPECT_NEAR(flash.currentIntensity(), 1.0f, 1e-4f);
}

TEST(HitFlash, AZeroFadeShowsOnlyInTheFrameOfTheHit) {
  Engine engine;
  HitFlash& flash = engine.CreateEntity("boss").Add<HitFlash>();
  flash.fadeOutSeconds = 0.0f;
  engine.Step(0.02f);
  flash.Flash();
  EXPECT_FLOAT_EQ(flash.currentIntensity(), 1.0f);
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(flash.currentIntensity(), 0.0f);
}
