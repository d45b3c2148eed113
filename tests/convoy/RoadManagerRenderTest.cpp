// What the player sees: the camera rig follows a convoy far down the road, and
// the road is still under it.
#include <gtest/gtest.h>

#include "convoy/RoadManager.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenFixture.h"
#include "presentation/CameraController.h"

namespace {

class RoadView : public OffscreenFixture {
 protected:
  static constexpr Rgba kRoad{0.3f, 0.3f, 0.35f, 1.0f};

  // A camera rig following a convoy that drives 100 units at 15 units a second
  // over four road pieces of 10 (z −5 to 35), endless or not; then one picture.
  void DriveAndDraw(bool endless) {
    Camera& camera = AddCamera();
    Entity& convoy = engine().CreateEntity("Convoy");
    CameraController& rig = camera.entity().Add<CameraController>();
    CameraController::CameraValues view;
    view.offset = {0, 6, -8};
    view.rotation = {35, 0, 0};
    view.speed = 1000;
    rig.cameraValues = {view};
    rig.target = &convoy.node();
    rig.cam = &camera;

    Entity& road = engine().CreateEntity("Road");
    std::vector<Node*> pieces;
    for (int k = 0; k < 4; ++k) {
      Entity& piece = engine().CreateEntity("Piece", &road.node());
      piece.node().SetLocalPosition({0, 0, 10.0f * static_cast<float>(k)});
      piece.Add<MeshRenderer>(MeshRenderer::Primitive::Box, kRoad).localScale = {6, 0.1f, 10};
      pieces.push_back(&piece.node());
    }
    if (endless) {
      RoadManager& manager = road.Add<RoadManager>();
      manager.target = &convoy.node();
      manager.roadLength = 10;
      manager.roads = pieces;
    }
    for (int frame = 1; frame <= 400; ++frame) {
      convoy.node().SetPosition({0, 0, 0.25f * static_cast<float>(frame)});
      engine().Step(1.0f / 60.0f);
    }
    Draw();
  }
};

}  // namespace

TEST_F(RoadView, TheRoadReachesUnderTheFollowingCameraHoweverFarTheConvoyDrives) {
  DriveAndDraw(true);
  EXPECT_TRUE(Near(At(kWidth / 2, 4), kRoad)) << "under the camera: " << Describe(At(kWidth / 2, 4));
  EXPECT_TRUE(Near(AtCentre(), kRoad)) << "ahead: " << Describe(AtCentre());
}

TEST_F(RoadView, AStaticRoadIsLeftBehind) {
  // The same drive without the road manager: what the first case guards against.
  DriveAndDraw(false);
  EXPECT_TRUE(Near(At(kWidth / 2, 4), kBackground)) << Describe(At(kWidth / 2, 4));
}
