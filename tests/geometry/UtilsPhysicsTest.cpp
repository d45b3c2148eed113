#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/Utils.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

class UtilsSphere : public ::testing::Test {
 protected:
  Entity& Make(const char* name, Vec3 position, Collider::Sphere shape, int layer = 0) {
    Entity& e = engine.CreateEntity(name);
    e.SetLayer(layer);
    e.node().SetPosition(position);
    e.Add<Collider>(shape);
    return e;
  }
  // The entities of the colliders the overlap query lists, in its order.
  std::vector<Entity*> QueryOrder(Vec3 origin, float radius, LayerBits filter) {
    std::vector<Entity*> out;
    for (Collider* c : Physics::OverlapSphere(origin, radius, filter)) out.push_back(&c->entity());
    return out;
  }

  Engine engine;
  PhysicsWorld& world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
};

}  // namespace

TEST_F(UtilsSphere, AnEmptySphereGivesNoneAndAnEmptyArray) {
  Make("away", {10, 0, 0}, {{}, 0.5f});
  Make("hidden", {0, 0, 0}, {{}, 0.5f}).SetActive(false);
  Make("other layer", {0, 0, 1}, {{}, 0.5f}, 4);
  EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 3.0f, LayerBits::Of(0)), nullptr);
  EXPECT_TRUE(Utils::GetClosestObjects({0, 0, 0}, 3.0f, LayerBits::Of(0)).empty());
}

TEST_F(UtilsSphere, GetClosestObjectsListsEveryColliderInQueryOrder) {
  Entity& twin = Make("twin", {1, 0, 0}, {{}, 0.5f});
  twin.Add<Collider>(Collider::Sphere{{0, 1, 0}, 0.5f});  // a second collider, also inside
  Make("single", {-1, 0, 0}, {{}, 0.5f});
  Make("outside", {0, 0, 9}, {{}, 0.5f});
  std::vector<Entity*> found = Utils::GetClosestObjects({0, 0, 0}, 2.5f, LayerBits::All());
  EXPECT_EQ(found, QueryOrder({0, 0, 0}, 2.5f, LayerBits::All())) << "nothing sorted";
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(std::count(found.begin(), found.end(), &twin), 2) << "duplicates kept";
}

TEST_F(UtilsSphere, GetClosestObjectMeasuresToEachNodeAndKeepsTheFirstOfEquals) {
  // A big collider whose surface is nearest but whose node is farther loses to
  // a small one with a nearer node.
  Make("big", {3, 0, 0}, {{}, 2.6f});
  Entity& small = Make("small", {0, 0, 2}, {{}, 0.2f});
  EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 5.0f, LayerBits::All()), &small);

  // A collider's centre offset does not count: its node is what is measured.
  Make("offset", {0, 1.5f, 0}, {{0, -1.2f, 0}, 0.5f});  // the ball sits at y 0.3, its node at 1.5
  Make("plain", {0, -1, 0}, {{}, 0.5f});
  EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 1.5f, LayerBits::All())->name(), "plain");

  // Two at exactly the same distance: the one the query lists first wins.
  Make("east", {20, 0, 0}, {{}, 0.5f}, 3);
  Make("west", {16, 0, 0}, {{}, 0.5f}, 3);
  std::vector<Entity*> order = QueryOrder({18, 0, 0}, 3.0f, LayerBits::Of(3));
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(Utils::GetClosestObject({18, 0, 0}, 3.0f, LayerBits::Of(3)), order[0]);
  EXPECT_EQ(Utils::GetClosestObject({18.01f, 0, 0}, 3.0f, LayerBits::Of(3))->name(), "east");
  EXPECT_EQ(Utils::GetClosestObject({17.99f, 0, 0}, 3.0f, LayerBits::Of(3))->name(), "west");
}
