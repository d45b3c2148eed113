/*
 * Checks how the HUD guides a new player through the garage and what it switches when a run
 * starts. The fixture builds the buttons, tutorial hand, drag hint and camera by hand, then each
 * test picks a saved level, runs the first frame and changes the grid or the convoy anchor. The
 * HUD reacts on the following frame, so a frame has to pass between such a change and its check.
 */
#include <gtest/gtest.h>

#include "gameflow/UIManager.h"
#include "garage/GarageFixture.h"
#include "platform/camera/Camera.h"
#include "platform/effects/LegacyAnimation.h"
#include "presentation/UICamera.h"

namespace {

using StandardAssets::SA;

// The HUD over the garage: both garage buttons, the tutorial hand with its
// three clips, the drag hint and an interface camera. The saved level index is
// set before the first frame.
class Hud : public GarageFixture {
 protected:
  UIManager* hud = nullptr;
  LegacyAnimation* hand = nullptr;
  Camera* interfaceCamera = nullptr;

  void SetUp() override {
    GarageFixture::SetUp();
    hud = &engine->CreateEntity("HUD").Add<UIManager>();
    hud->startButton = &engine->CreateEntity("Start");
    hud->addButton = &engine->CreateEntity("Add");
    Entity& tutorial = engine->CreateEntity("Tutorial");
    // Starts hidden, so a test that finds it active knows the HUD turned it on.
    tutorial.SetActive(false);
    hand = &tutorial.Add<LegacyAnimation>();
    // With automatic play off, the current clip is one the HUD chose.
    hand->playAutomatically = false;
    for (const char* clip : {"addButton", "merge", "play"}) hand->AddClip({clip, LegacyAnimation::WrapMode::Loop, 1.0f, {}});
    hud->tutorialObject = &tutorial;
    hud->tutorialAnimation = hand;
    // The hint is a child of the tutorial object, so it can only be seen while that is active too.
    // The tests read activeSelf, which is the hint's own flag.
    hud->dragTutorial = &engine->CreateEntity("Drag Hint", &tutorial.node());
    hud->dragTutorial->SetActive(false);
    hud->uiCameraCulling = LayerBits::Of(5);
    Entity& cameraEntity = engine->CreateEntity("UI Camera");
    interfaceCamera = &cameraEntity.Add<Camera>();
    cameraEntity.Add<UICamera>().cam = interfaceCamera;
  }
  // Has to come before any other frame of the test, because the HUD takes the level in its first
  // one.
  void StartOnLevel(int32_t level) {
    SA::SaveData->level = level;
    Frames(1);
  }
  std::string Clip() const { return std::string(hand->currentClipName()); }
};

TEST_F(Hud, OnTheFirstLevelTheHandPointsAtAddThenMergeThenStart) {
  StartOnLevel(0);
  EXPECT_TRUE(hud->tutorialObject->activeSelf());
  EXPECT_EQ(Clip(), "addButton");

  PlaceOn(CarTypes::MachineGun, 0);
  Frames(1);
  EXPECT_EQ(Clip(), "addButton") << "one car that is not the first merge's changes nothing";

  PlaceOn(CarTypes::MachineGun, 2);
  Frames(1);
  EXPECT_EQ(Clip(), "merge");

  // The merge leaves one MachineGun2 on the grid.
  for (CellObject* token : grid->objects) engine->DestroyImmediate(token->entity());
  // The list holds plain pointers to the tokens just destroyed, so it has to be emptied before the
  // next frame looks at it.
  grid->objects.clear();
  PlaceOn(CarTypes::MachineGun2, 0);
  Frames(1);
  EXPECT_EQ(Clip(), "play");
  EXPECT_TRUE(hud->tutorialRunning());
}

TEST_F(Hud, ARunHidesTheGarageButtonsSwitchesTheCameraMaskAndShowsTheDragHintOnlyOnTheFirstLevel) {
  for (int32_t level : {0, 1}) {
    SCOPED_TRACE(level);
    // Each level needs a HUD that has not had its first frame. The first TearDown closes the SetUp
    // that the test framework ran, and the framework's own TearDown closes the last SetUp made
    // here.
    TearDown();
    SetUp();
    StartOnLevel(level);
    EXPECT_EQ(hud->tutorialObject->activeSelf(), level == 0);
    hud->Play();
    EXPECT_FALSE(hud->startButton->activeSelf());
    EXPECT_FALSE(hud->addButton->activeSelf());
    EXPECT_EQ(interfaceCamera->cullingMask, LayerBits::Of(5));
    EXPECT_EQ(hud->dragTutorial->activeSelf(), level == 0);
  }
}

TEST_F(Hud, SteeringTheConvoyMoreThanOneUnitSidewaysEndsTheTutorial) {
  struct Case {
    float x;
    bool ends;
  };
  // The limit itself does not count: 1.0 to either side keeps the tutorial running, while -1.01
  // ends it.
  const Case cases[] = {{1.0f, false}, {-1.0f, false}, {-1.01f, true}, {1.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    TearDown();
    SetUp();
    StartOnLevel(0);
    hud->Play();
    anchor->node().SetPosition({c.x, 0, 30});
    Frames(1);
    EXPECT_EQ(hud->tutorialRunning(), !c.ends);
    EXPECT_EQ(hud->dragTutorial->activeSelf(), !c.ends);
  }
}

TEST_F(Hud, WithoutAGridOrAConvoyTheTutorialKeepsItsClip) {
  // Both are gone before the HUD's first frame, so it has to cope with their absence from the
  // start and not only after losing them.
  engine->DestroyImmediate(grid->entity());
  engine->DestroyImmediate(*anchor);
  StartOnLevel(0);
  Frames(2);
  EXPECT_EQ(Clip(), "addButton");
  EXPECT_TRUE(hud->tutorialRunning());
}

}  // namespace
