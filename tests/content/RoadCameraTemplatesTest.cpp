// The road, the camera rig, the effects and the coin flight placed by template
// files: their fields and references reach the behaviours, and they run.
#include <gtest/gtest.h>

#include <vector>

#include "content/ResourceLoader.h"
#include "convoy/RoadManager.h"
#include "garage/UIMoveManager.h"
#include "garage/UIMover.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "presentation/CameraController.h"
#include "presentation/DisappearAfter.h"
#include "presentation/PopUpScript.h"
#include "presentation/WarningScript.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/VecExpect.h"
#include "ui/AnimationPopup.h"

namespace {

// Strings that name an entity are paths from the root of this tree: "Road/B" is B below Road, and
// the controller on Camera names its own entity as "Camera". "Coin Icon" is the name of a template
// in another file instead. Warning is inactive, so binding to it shows that inactive children can
// be referred to.
const char* kRoadAndRig = R"({
  "name": "Rig",
  "components": [
    {"type": "RoadManager", "fields": {"target": "Convoy", "roadLength": 10, "roads": ["Road/A", "Road/B"]}},
    {"type": "WarningScript", "fields": {"image": "Warning"}}
  ],
  "children": [
    {"name": "Convoy"},
    {"name": "Warning", "active": false},
    {"name": "Road", "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 10]}]},
    {"name": "Camera", "components": [
      {"type": "Camera", "fields": {"isMain": true}},
      {"type": "CameraController", "fields": {
        "target": "Convoy", "cam": "Camera", "updateMethod": "LateInFrame", "startView": "UpdateCamera",
        "cameraValues": [
          {"cameraViewType": "StartCamera", "offset": [0, 1, 0], "speed": 1},
          {"cameraViewType": "UpdateCamera", "offset": [0, 17, -15], "rotation": [38, 0, 0], "speed": 1000,
           "limitX": true, "xLimit": [-2, 2], "changeCulling": true, "cullingMask": [0, 5]}]}}]},
    {"name": "Debris", "components": [
      {"type": "PopUpScript", "fields": {"scalingSpeed": 12, "maxScaleFactor": 1.2}},
      {"type": "DisappearAfter", "fields": {"runWhenEnabled": false, "delay": 3, "shrinkTime": 0.5, "pivot": "Debris/Model",
                                           "hasRagdoll": true, "shrink": false}},
      {"type": "AnimationPopup", "fields": {"ownCurve": true, "scaleCurve": [[0, 0], [2, 1]]}}],
     "children": [{"name": "Model"}]},
    {"name": "Coins", "components": [{"type": "UIMoveManager", "fields": {"prefObject": "Coin Icon", "count": 3}}]}
  ]
})";

// The 120 marks the copies: finding it on a mover shows that the mover was made from this
// template.
const char* kCoinIcon = R"({
  "name": "Coin Icon",
  "components": [{"type": "UIMover", "fields": {"speedCurve": [[0, 0], [1, 1]], "r": 120}}]
})";

}  // namespace

TEST(RoadCameraTemplates, FieldsAndReferencesReachTheBehavioursAndTheyRun) {
  TempDir resources;
  resources.Write("templates/Rig.json", kRoadAndRig);
  resources.Write("templates/Coin Icon.json", kCoinIcon);
  Engine engine;
  LogCapture log;
  ASSERT_EQ(ResourceLoader::LoadAll(resources.str()), 0) << log.Text(Log::Level::Error);
  const Template* rigTemplate = ResourceLoader::FindTemplate("Rig");
  ASSERT_NE(rigTemplate, nullptr);
  Entity& rig = engine.Instantiate(*rigTemplate);
  // One frame runs before the checks, so they see what the behaviours made of their fields, such
  // as the current view and the movers, as well as the fields themselves.
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(log.Text(Log::Level::Error), "");
  EXPECT_EQ(log.Text(Log::Level::Warning), "");

  Entity& convoy = *rig.FindChild("Convoy");
  RoadManager& road = *rig.Get<RoadManager>();
  EXPECT_EQ(road.target, &convoy.node());
  ASSERT_EQ(road.roads.size(), 2u);
  EXPECT_EQ(road.roads[1], &rig.FindChild("Road/B")->node());
  EXPECT_EQ(WarningScript::scr->image, rig.FindChild("Warning"));

  Entity& cameraEntity = *rig.FindChild("Camera");
  CameraController& controller = *cameraEntity.Get<CameraController>();
  EXPECT_EQ(controller.cam, cameraEntity.Get<Camera>());
  EXPECT_EQ(controller.currentView, CameraController::CameraViewTypes::UpdateCamera);
  ASSERT_EQ(controller.cameraValues.size(), 2u);
  // The file gives the mask as a list of layer numbers. It reaches the camera because the starting
  // view, UpdateCamera, has changeCulling set; the StartCamera entry gives no mask.
  EXPECT_EQ(cameraEntity.Get<Camera>()->cullingMask, LayerBits::Of(0) | LayerBits::Of(5));

  Entity& debris = *rig.FindChild("Debris");
  EXPECT_FLOAT_EQ(debris.Get<PopUpScript>()->scalingSpeed, 12);
  EXPECT_FLOAT_EQ(debris.Get<PopUpScript>()->maxScaleFactor, 1.2f);
  const DisappearAfter& disappear = *debris.Get<DisappearAfter>();
  EXPECT_FALSE(disappear.runWhenEnabled);
  EXPECT_FALSE(disappear.shrink);
  EXPECT_TRUE(disappear.hasRagdoll);
  EXPECT_FLOAT_EQ(disappear.delay, 3);
  EXPECT_FLOAT_EQ(disappear.shrinkTime, 0.5f);
  EXPECT_EQ(disappear.pivot, &rig.FindChild("Debris/Model")->node());
  EXPECT_FLOAT_EQ(debris.Get<AnimationPopup>()->scaleCurve.length(), 2);

  UIMoveManager& coins = *rig.FindChild("Coins")->Get<UIMoveManager>();
  // The count of 3 in the file becomes three movers. The size is asserted first because the checks
  // after it index the list.
  ASSERT_EQ(coins.movers.size(), 3u);
  EXPECT_FLOAT_EQ(coins.movers[0]->r, 120);
  EXPECT_EQ(coins.movers[0]->node().parent(), &coins.node());

  // The convoy drives 25 units and steers left: a piece moves ahead and the
  // camera follows within its bounds.
  convoy.node().SetPosition({-6, 0, 25});
  // With pieces 10 long at z 0 and 10, a convoy at z 25 has passed both, so the first piece goes
  // two lengths ahead to z 20 and covers 20 to 30. The camera's place is the convoy's plus the
  // offset: (-6, 0, 25) + (0, 17, -15) = (-6, 17, 10), and xLimit then holds x at -2. The speed of
  // 1000 is high enough for it to arrive within this one frame.
  engine.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(road.roads[0]->localPosition().z, 20);
  ExpectVec(cameraEntity.node().position(), {-2, 17, 10}, 1e-3f);
}

// The shipped first level's road, one strip per scenery theme, is made of
// chains the road managers can keep endless: each strip's pieces lie end to end
// from z 0 under one parent, in the order they move.
TEST(RoadCameraTemplates, TheFirstLevelsRoadPiecesLieEndToEnd) {
  Engine engine;
  ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  const Template* level = ResourceLoader::FindTemplate("Levels/Level 1");
  ASSERT_NE(level, nullptr);
  // No frame is stepped here: a running RoadManager moves its pieces, and the check is on where
  // the file puts them.
  Entity& root = engine.Instantiate(*level);
  std::vector<RoadManager*> strips;
  root.GetAllInChildren(strips, true);
  ASSERT_EQ(strips.size(), 3u);
  for (const RoadManager* road : strips) {
    SCOPED_TRACE(road->entity().name());
    ASSERT_GT(road->roadLength, 0.0f);
    ASSERT_GE(road->roads.size(), 2u);
    // Piece k has to start where the one before it ends: with a length of 10 the pieces would lie
    // at z 0, 10 and 20. The order of the list counts too, so two swapped entries fail even though
    // the strip covers the same ground.
    for (size_t k = 0; k < road->roads.size(); ++k) {
      // A piece left unset would be null, and the lines below dereference it.
      ASSERT_NE(road->roads[k], nullptr) << "piece " << k;
      EXPECT_EQ(road->roads[k]->parent(), &road->node()) << "piece " << k;
      ExpectVec(road->roads[k]->localPosition(), {0, 0, road->roadLength * static_cast<float>(k)});
    }
  }
}
