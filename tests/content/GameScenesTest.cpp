// The real boot and game scenes, played headless from a cold start through the
// loading screen into the garage menu, then into a run by pressing START.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/ResourceLoader.h"
#include "platform/camera/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "support/FrameworkFixture.h"

using namespace StandardAssets;

namespace {

class GameScenes : public FrameworkFixture {
 protected:
  InputSystem* input = nullptr;
  void SetUp() override {
    FrameworkFixture::SetUp();
    Screen::SetSize(720, 1280);
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    input = &InputSystem::Install(*engine);
    GameContent::RegisterScenes(engine->scenes());
  }
  // The centre of an element on screen, from the interface's last layout.
  Vec2 ScreenCentre(const char* name) {
    Entity* e = engine->Find(name);
    EXPECT_NE(e, nullptr) << name;
    for (InterfaceRoot* root : InterfaceRoot::roots())
      for (const auto& item : root->items())
        if (item.node == &e->node()) return item.screenRect.center();
    ADD_FAILURE() << name << " is not drawn";
    return {};
  }
  void Tap(Vec2 at) {
    input->PointerDown(at);
    Frames(1);
    input->PointerUp(at);
    Frames(1);
  }
};

}  // namespace

TEST_F(GameScenes, ColdStartBootsThroughTheLoadingScreenIntoTheGarageMenu) {
  engine->scenes().LoadScene(0);
  Frames(2);
  ASSERT_NE(engine->Find("BarFill"), nullptr);
  UiImage* bar = engine->Find("BarFill")->Get<UiImage>();
  EXPECT_FALSE(engine->Find("LoadBlackImage")->Get<UiImage>()->enabled());  // the loading screen style
  EXPECT_TRUE(StepUntil([&] { return bar->fillAmount() > 0.5f; }, 3.0f));
  ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
  Frames(3);

  PanelManager* panels = PanelManager::manager.get();
  ASSERT_NE(panels, nullptr);
  auto shown = [&](PanelType t) {
    for (PanelTypeHolder* h : panels->allPanels())
      if (h->panelType == t) return h->entity().activeSelf();
    return false;
  };
  EXPECT_TRUE(shown(PanelType::menu));
  EXPECT_TRUE(shown(PanelType::level));
  EXPECT_TRUE(shown(PanelType::coins));
  EXPECT_FALSE(shown(PanelType::game));
  EXPECT_EQ(engine->Find("Level")->Get<TextLabel>()->text(), "LEVEL 1");
  EXPECT_EQ(engine->Find("CoinsText")->Get<TextLabel>()->text(), "50");

  // The overlay swallows touches while it fades; afterwards START plays.
  FadeScript::StartFade(false, nullptr);
  Tap(ScreenCentre("StartButton"));
  EXPECT_FALSE(SA::IsGame());
  StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
  Tap(ScreenCentre("StartButton"));
  EXPECT_TRUE(SA::IsGame());
  EXPECT_TRUE(shown(PanelType::game));
  EXPECT_FALSE(shown(PanelType::menu));
  ASSERT_FALSE(social->calls.empty());
  EXPECT_EQ(social->calls.back().name, "levelStart");
}

TEST_F(GameScenes, ResultButtonsReloadTheGameScene) {
  engine->scenes().LoadScene(0);
  ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
  StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
  GameManager::instance->Play();
  GameManager::instance->Win();
  Frames(1);
  EXPECT_EQ(engine->Find("Result")->Get<TextLabel>()->text(), "LEVEL 1 COMPLETED!");
  GameManager* before = GameManager::instance.get();
  Tap(ScreenCentre("NextButton"));
  ASSERT_TRUE(StepUntil([&] { return GameManager::instance.exists() && GameManager::instance.get() != before; }, 3.0f));
  Frames(2);
  EXPECT_EQ(engine->Find("Level")->Get<TextLabel>()->text(), "LEVEL 2");
  EXPECT_EQ(SA::onStart.listenerCount(), 1u);  // the old scene's handlers are gone
}
