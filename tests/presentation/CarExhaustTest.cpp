// The cars' exhaust as the game ships it.
#include <gtest/gtest.h>

#include <string>

#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/effects/Emitter.h"

namespace {

class CarExhaust : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with templates
    // that failed to load.
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  }
  // Returns null for an unknown name after noting a failure. ASSERT cannot be used here because it
  // needs a function returning void, so the caller asserts the pointer.
  Entity* Build(const std::string& name) {
    const Template* t = ResourceLoader::FindTemplate(name);
    EXPECT_NE(t, nullptr) << name;
    return t != nullptr ? &engine.Instantiate(*t) : nullptr;
  }
  Engine engine;
};

const char* const kCars[] = {"Car MachineGun", "Car MachineGun2", "Car FlameThrower", "Car Rocket", "Car Plasma"};

}  // namespace

TEST_F(CarExhaust, EveryCarHasOneAtItsBackThatWaitsForTheRun) {
  for (const char* name : kCars) {
    SCOPED_TRACE(name);
    Entity* car = Build(name);
    ASSERT_NE(car, nullptr);
    Entity* exhaust = car->FindChild("Exhaust");
    ASSERT_NE(exhaust, nullptr);
    Emitter* puffs = exhaust->Get<Emitter>();
    ASSERT_NE(puffs, nullptr);
    // Half a second of frames gives an emitter that starts by itself time to show.
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(puffs->isPlaying());
    EXPECT_EQ(puffs->particleCount(), 0);
    EXPECT_LT(exhaust->node().localPosition().z, -0.7f) << "behind the car";
    EXPECT_LT(exhaust->node().forward().z, -0.5f) << "blowing backwards";
    EXPECT_GT(exhaust->node().forward().y, 0.0f) << "and a little up";

    // Once started it keeps puffing, small and grey.
    puffs->Play();
    // Two seconds of frames, so that a single burst that has ended does not pass for steady
    // puffing.
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(puffs->isPlaying());
    ASSERT_GT(puffs->particleCount(), 0);
    const Rgba c = puffs->startColour;
    // Near-equal channels make the colour grey, whatever its brightness.
    EXPECT_NEAR(c.r, c.g, 0.05f);
    EXPECT_NEAR(c.g, c.b, 0.05f);
    EXPECT_LT(puffs->sizeMax, 0.3f);
  }
}
