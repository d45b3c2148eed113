// The riders as the game ships them: each type ends in its own pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/math/Quat.h"
#include "support/LogCapture.h"

namespace {

// Where a figure's limbs point once it is posed, in the figure's own space.
struct Limbs {
  Vec3 torsoUp;
  Vec3 rightArm;  // shoulder to hand
  Vec3 leftLeg;   // hip to foot
  Quat joints[4];
};

Limbs Posed(Entity& figure) {
  auto rotation = [&](const char* path) {
    Entity* joint = figure.FindChild(path);
    EXPECT_NE(joint, nullptr) << figure.name() << " has no " << path;
    return joint != nullptr ? joint->node().localRotation() : Quat::identity();
  };
  const Quat torso = rotation("Torso");
  const Quat arm = rotation("Torso/ArmRight");
  const Quat leg = rotation("LegLeft");
  const Vec3 down(0, -1, 0);
  return {torso * Vec3(0, 1, 0), torso * (arm * down), leg * down, {torso, arm, rotation("Torso/ArmLeft"), leg}};
}

class StickmanPoses : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  }
  Limbs Build(const char* templateName, const char* figurePath = "") {
    const Template* t = ResourceLoader::FindTemplate(templateName);
    EXPECT_NE(t, nullptr) << templateName;
    if (t == nullptr) return {};
    Entity& root = engine.Instantiate(*t);
    engine.Step(1.0f / 60.0f);
    Entity* figure = *figurePath != '\0' ? root.FindChild(figurePath) : &root;
    EXPECT_NE(figure, nullptr) << templateName << " has no " << figurePath;
    return figure != nullptr ? Posed(*figure) : Limbs{};
  }
  Engine engine;
  LogCapture log;
};

}  // namespace

TEST_F(StickmanPoses, DriverSitsAtvDriverLeansOverTheBarsGangsterStandsAndAims) {
  const Limbs driver = Build("StickmanDriver");
  const Limbs atv = Build("StickmanAtv");
  const Limbs gangster = Build("StickmanGangster");
  EXPECT_EQ(log.Text(Log::Level::Warning), "");

  // The driver sits upright with the legs out in front and the hands forward on the wheel.
  EXPECT_GT(driver.leftLeg.z, 0.9f);
  EXPECT_LT(driver.torsoUp.z, 0.05f);
  EXPECT_GT(driver.rightArm.z, 0.6f);
  EXPECT_LT(driver.rightArm.y, 0.0f);
  // The all-terrain driver leans forward, knees bent down and out, reaching far forward.
  EXPECT_GT(atv.torsoUp.z, 0.4f);
  EXPECT_GT(atv.leftLeg.z, 0.4f);
  EXPECT_LT(atv.leftLeg.y, -0.4f);
  EXPECT_GT(atv.rightArm.z, 0.8f);
  // The gangster stands on straight legs and holds the gun arm out level.
  EXPECT_LT(gangster.leftLeg.y, -0.9f);
  EXPECT_GT(gangster.rightArm.z, 0.8f);
  EXPECT_LT(std::abs(gangster.rightArm.y), 0.3f);

  // Each pair of types differs clearly in at least one joint.
  const Limbs* all[] = {&driver, &atv, &gangster};
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      float widest = 0;
      for (int j = 0; j < 4; ++j) widest = std::max(widest, Quat::Angle(all[a]->joints[j], all[b]->joints[j]));
      EXPECT_GT(widest, 25.0f) << "types " << a << " and " << b;
    }
}

TEST_F(StickmanPoses, TheVehiclesCarryTheirRidersInTheirPoses) {
  struct Case {
    const char* vehicle;
    const char* figure;
  };
  const Case atv[] = {{"Enemy1", "Rider/StickmanAtv"}, {"Enemy3", "Rider/StickmanAtv"}};
  const Case gangster[] = {{"Enemy4", "Gunner/StickmanGangster"}, {"Enemy6", "Rider/StickmanGangster"}};
  for (const Case& c : atv) EXPECT_GT(Build(c.vehicle, c.figure).torsoUp.z, 0.4f) << c.vehicle;
  for (const Case& c : gangster) EXPECT_LT(Build(c.vehicle, c.figure).leftLeg.y, -0.9f) << c.vehicle;
  EXPECT_GT(Build("Car MachineGun", "Driver/StickmanDriver").leftLeg.z, 0.9f);
}
