// The real boot and game scenes, played headless from a cold start through the
// loading screen into the garage menu, then into a run by pressing START.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "combat/Enemy.h"
#include "combat/LevelManager.h"
#include "content/GameContent.h"
#include "convoy/CarManager.h"
#include "convoy/RoadManager.h"
#include "content/ResourceLoader.h"
#include "framework/Preferences.h"
#include "framework/PreferencesFile.h"
#include "framework/SaveFile.h"
#include "gameflow/LevelSpawnManager.h"
#include "gameflow/UIManager.h"
#include "garage/MergeManager.h"
#include "garage/MoneyManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextMetrics.h"
#include "presentation/CameraController.h"
#include "presentation/FeedbackScript.h"
#include "presentation/UICamera.h"
#include "presentation/WarningScript.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"
#include "ui/ButtonClick.h"
#include "ui/CanvasModifier.h"
#include "ui/GetCurrentLevel.h"

using namespace StandardAssets;

namespace {

class GameScenes : public FrameworkFixture {
 protected:
  InputSystem* input = nullptr;
  void SetUp() override {
    FrameworkFixture::SetUp();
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
  // What the interface drew for an element in its last layout; nullptr when it
  // is not drawn.
  const InterfaceRoot::DrawItem* Drawn(const char* name) {
    Entity* e = engine->Find(name);
    if (e == nullptr) return nullptr;
    for (InterfaceRoot* root : InterfaceRoot::roots())
      for (const auto& item : root->items())
        if (item.node == &e->node()) return &item;
    return nullptr;
  }
  // A save file holding that level index, then a cold start into the garage
  // with the fade over.
  void BootIntoGarage(int savedLevel, std::vector<int32_t> savedCars = {}, int32_t savedCoins = SaveData{}.coins) {
    SaveData record;
    record.level = savedLevel;
    record.coins = savedCoins;
    for (int32_t car : savedCars) record.cars.Add(car);
    ASSERT_TRUE(AtomicFile::Replace(SA::Hide::savePath(), SaveFile::Encode(record)));
    engine->scenes().LoadScene(0);
    ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
    StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
    Frames(1);
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
  // Portrait phones from short to tall, and a tablet.
  static constexpr struct {
    int width, height;
  } kScreens[] = {{720, 1280}, {1080, 1920}, {1080, 2400}, {720, 1600}, {1536, 2048}};
  // The elements of the garage's top bar besides the level label.
  static constexpr const char* kTopBar[] = {"SettingsButton", "Gear", "DevButton", "CoinsFrame", "CoinIcon", "CoinsText"};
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

  // The overlay swallows touches while it fades; afterwards + buys a car and START plays.
  FadeScript::StartFade(false, nullptr);
  Tap(ScreenCentre("AddButton"));
  EXPECT_EQ(engine->Find("CoinsText")->Get<TextLabel>()->text(), "50");
  StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
  Tap(ScreenCentre("AddButton"));
  Frames(1);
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
  Frames(20);  // the panel pops in over a quarter of a second
  EXPECT_EQ(engine->Find("Result")->Get<TextLabel>()->text(), "LEVEL 1 COMPLETED!");
  GameManager* before = GameManager::instance.get();
  Tap(ScreenCentre("NextButton"));
  ASSERT_TRUE(StepUntil([&] { return GameManager::instance.exists() && GameManager::instance.get() != before; }, 3.0f));
  Frames(2);
  EXPECT_EQ(engine->Find("Level")->Get<TextLabel>()->text(), "LEVEL 2");
  EXPECT_EQ(SA::onStart.listenerCount(), 1u);  // the old scene's handlers are gone
}

TEST_F(GameScenes, TheLevelLabelKeepsClearOfTheTopBarOnEveryScreen) {
  BootIntoGarage(INT_MAX);
  const TextLabel& label = *engine->Find("Level")->Get<TextLabel>();
  EXPECT_EQ(label.text(), "LEVEL 2147483647");
  ASSERT_NE(Drawn("SettingsButton"), nullptr);
  for (auto screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
    Screen::SetSize(screen.width, screen.height);
    Frames(1);
    const InterfaceRoot::DrawItem* level = Drawn("Level");
    ASSERT_NE(level, nullptr);
    const Rect r = level->screenRect;
    EXPECT_TRUE(r.x >= 0 && r.xMax() <= static_cast<float>(screen.width)) << "the label lies on the screen";
    for (const char* name : kTopBar) {
      const InterfaceRoot::DrawItem* other = Drawn(name);
      if (other == nullptr) continue;
      EXPECT_FALSE(Overlap(r, other->screenRect)) << name;
    }
  }
}

namespace {

// One offscreen GL context for the tests here that draw (made on first use).
GlContext* SharedContext(std::string* why) {
  static std::string error;
  static std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&error);
  *why = error;
  return context.get();
}

}  // namespace

// Drawn with the renderer, whose font measures best fit: the longest level texts
// shrink into their label and leave every other pixel of the garage as it was.
TEST_F(GameScenes, TheLongestLevelTextIsDrawnInsideItsLabel) {
  std::string why;
  GlContext* context = SharedContext(&why);
  if (context == nullptr) GTEST_SKIP() << "no GL context could be made: " << why;
  context->MakeCurrent();
  Renderer renderer;
  BootIntoGarage(0);
  Entity& levelEntity = *engine->Find("Level");
  TextLabel& label = *levelEntity.Get<TextLabel>();
  const TextMetrics& font = TextMetrics::Current();

  for (auto screen : kScreens) {
    Screen::SetSize(screen.width, screen.height);
    Frames(1);
    OffscreenTarget target(screen.width, screen.height);
    auto draw = [&](std::vector<uint8_t>& pixels) {
      target.Bind();
      renderer.Render(screen.width, screen.height);
      target.ReadPixels(pixels);
    };
    for (int saved : {INT_MAX, INT_MIN}) {
      SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height) + ", saved level " +
                   std::to_string(saved));
      SA::SaveData->level = saved;
      levelEntity.Get<GetCurrentLevel>()->GetTextType();
      const std::string text = label.text();
      std::vector<uint8_t> withText, without;
      draw(withText);
      const InterfaceRoot::DrawItem* item = Drawn("Level");
      ASSERT_NE(item, nullptr);
      const Vec2 size = item->localRect.size();
      const Vec2 measured = font.Measure(text, label.font, label.drawnFontSize());
      EXPECT_LE(measured.x, size.x) << text;
      EXPECT_LE(measured.y, size.y) << text;
      EXPECT_GT(label.drawnFontSize(), label.bestFitMinSize) << "the text fits without being cut to the smallest size";

      label.SetText("");
      draw(without);
      label.SetText(text);
      // Every pixel outside the label's rectangle is the same with and without the text.
      const Rect r = item->screenRect;
      int inside = 0, strays = 0;
      for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
          const size_t i = (static_cast<size_t>(screen.height - 1 - y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)) * 4;
          if (withText[i] == without[i] && withText[i + 1] == without[i + 1] && withText[i + 2] == without[i + 2]) continue;
          ++(r.Contains({x + 0.5f, y + 0.5f}) ? inside : strays);
        }
      EXPECT_GT(inside, 0) << "the text is drawn";
      EXPECT_EQ(strays, 0) << "pixels of \"" << text << "\" drawn outside its label";
    }
  }
}

// A fade time that is infinite as a float once stored keeps its default, as the
// loader says: the fade ends and the garage answers, instead of a black screen
// forever.
TEST_F(GameScenes, RefusedSettingsBootOnTheDefaults) {
  TempDir copy;
  std::filesystem::copy(std::string(IRONROAD_SOURCE_DIR) + "/resources", copy.path(),
                        std::filesystem::copy_options::recursive);
  copy.Write("SettingsData.json", R"({"otherSettings": {"fadeTime": 1e39}})");
  LogCapture log;
  ASSERT_EQ(ResourceLoader::LoadAll(copy.str()), 1);
  EXPECT_TRUE(log.Contains("resources/SettingsData.json: the faulty fields keep their defaults, the rest is used"));

  engine->scenes().LoadScene(0);
  ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
  EXPECT_FLOAT_EQ(SA::Settings->otherSettings.fadeTime, 0.375f);
  ASSERT_TRUE(StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; }, 3.0f));
  Tap(ScreenCentre("AddButton"));
  Frames(1);
  Tap(ScreenCentre("StartButton"));
  EXPECT_TRUE(SA::IsGame());
}

// The game scene's scenery comes from the level file and its camera from the
// scene file: what the player sees in the garage.
TEST_F(GameScenes, TheFirstLevelLaysTheRoadUnderTheSceneCamera) {
  engine->scenes().LoadScene(0);
  ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
  Frames(1);
  ASSERT_NE(LevelSpawnManager::currentLevel, nullptr);
  EXPECT_EQ(LevelSpawnManager::currentLevel->name(), "Level 1");
  // The first level's theme shows, and nothing of the others: every mesh the
  // level draws lies in its road strip, five pieces of ground, road and props.
  Entity* spring = LevelSpawnManager::currentLevel->FindChild("Road/Road Side/Spring");
  ASSERT_NE(spring, nullptr);
  EXPECT_EQ(spring->node().children().size(), 5u);
  std::vector<MeshRenderer*> meshes, inSpring;
  LevelSpawnManager::currentLevel->GetAllInChildren(meshes);
  spring->GetAllInChildren(inSpring);
  EXPECT_GT(inSpring.size(), 5u * 10u);
  EXPECT_EQ(meshes.size(), inSpring.size());
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->entity().name(), "Main Camera");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
}

// The first level's director makes its enemies hidden with the garage; the run
// shows the first stage ahead of the convoy, the convoy may fire once it is near,
// and every kill counts on the HUD.
TEST_F(GameScenes, TheFirstLevelsStagesRunAheadOfTheConvoyAndCountOnTheHud) {
  BootIntoGarage(0, {0});
  ASSERT_TRUE(LevelManager::scr.exists());
  LevelManager& director = *LevelManager::scr;
  ASSERT_FALSE(director.stages.empty());
  ASSERT_TRUE(UIManager::scr.exists());
  const UIManager& hud = *UIManager::scr;
  EXPECT_EQ(hud.totalEnemyText->text(), std::to_string(director.totalEnemyCount));
  EXPECT_EQ(hud.killedEnemyText->text(), "0");
  Tap(ScreenCentre("StartButton"));
  ASSERT_TRUE(SA::IsGame());
  const auto* convoy = Vantor::CarSystem::CarManager::scr.get();
  ASSERT_NE(convoy, nullptr);
  const std::vector<Enemy*> first = director.stages[0].enemies;
  for (const Enemy* e : first) {
    EXPECT_TRUE(e->entity().activeInHierarchy());
    EXPECT_GT(e->node().position().z - convoy->node().position().z, director.spawnDistance - 10.0f);
  }
  EXPECT_TRUE(hud.killCounterUI->activeInHierarchy());
  EXPECT_TRUE(StepUntil([&] { return convoy->canAttack; }, 15.0f)) << "the enemies come within the convoy's reach";
  for (Enemy* e : first) e->OnDamage(e->health);
  EXPECT_EQ(hud.killedEnemyText->text(), std::to_string(first.size()));
  EXPECT_EQ(director.stageIndex, 1);
}

// The shipped scene files build the loading screen and every panel of the game
// scene, each shown once, without one error line: every reference, style and
// named call in them finds what it names, and every button but the settings'
// switches calls something.
TEST_F(GameScenes, TheShippedScenesBuildEveryPanelWithoutAnErrorLine) {
  LogCapture log;
  // Every screen root of either scene sets itself up for the screen (the
  // damage numbers are drawn in the world).
  auto everyRootIsModified = [] {
    for (InterfaceRoot* root : InterfaceRoot::roots()) {
      if (root->renderMode == InterfaceRoot::RenderMode::World) continue;
      EXPECT_NE(root->Get<CanvasModifier>(), nullptr) << root->entity().name();
    }
  };
  engine->scenes().LoadScene(0);
  Frames(1);
  ASSERT_NE(engine->Find("LoadingScreen"), nullptr);
  everyRootIsModified();
  ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
  StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
  Frames(1);
  ASSERT_NE(engine->Find("Interface"), nullptr);
  everyRootIsModified();
  ASSERT_TRUE(PanelManager::manager.exists());
  PanelManager& panels = *PanelManager::manager;
  for (PanelType type : {PanelType::menu, PanelType::game, PanelType::win, PanelType::lose, PanelType::level,
                         PanelType::coins, PanelType::settings, PanelType::dev}) {
    bool found = false;
    for (PanelTypeHolder* h : panels.allPanels()) found = found || h->panelType == type;
    EXPECT_TRUE(found) << PanelTypeName(type);
  }
  for (void (PanelManager::*show)() : {&PanelManager::SettingsPanel, &PanelManager::DevPanel, &PanelManager::WinPanel,
                                       &PanelManager::LosePanel, &PanelManager::GamePanel}) {
    (panels.*show)();
    Frames(30);
  }
  Entity* pause = engine->Find("Pause", true);
  ASSERT_NE(pause, nullptr);
  pause->SetActive(true);
  Frames(2);
  EXPECT_EQ(log.Text(Log::Level::Error), "");

  // What the managers point at in the interface is there (a path left out of
  // the data would leave its field empty without a word).
  ASSERT_TRUE(MoneyManager::scr.exists() && UIManager::scr.exists() && MergeManager::scr.exists());
  const MoneyManager& money = *MoneyManager::scr;
  const UIManager& hud = *UIManager::scr;
  const void* bound[] = {money.moneyIcon, money.gameMoneyText, money.btnMoneyText, money.grayBtnMoneyText,
                         money.addBtnSettings.normalBtn, money.addBtnSettings.grayBtn,
                         money.startBtnSettings.normalStartBtn, money.startBtnSettings.grayStartBtn,
                         hud.startButton, hud.addButton, hud.killCounterUI, hud.killedEnemyText, hud.totalEnemyText,
                         hud.winMoneyIcon, hud.winMoneyText, hud.loseMoneyIcon, hud.loseMoneyText, hud.bossHealthBar,
                         hud.bossNameText, hud.tutorialObject, hud.tutorialAnimation, hud.dragTutorial,
                         MergeManager::scr->dropMessage};
  for (size_t i = 0; i < std::size(bound); ++i) EXPECT_NE(bound[i], nullptr) << "reference " << i;
  // The praise banner is made in the run's panel, and shows with it.
  std::vector<FeedbackScript*> banners;
  engine->Find("Panel game", true)->GetAllInChildren(banners, true);
  EXPECT_EQ(banners.size(), 1u);

  std::vector<ButtonClick*> buttons;
  engine->Find("Interface")->GetAllInChildren(buttons, true);
  EXPECT_GE(buttons.size(), 15u);
  for (ButtonClick* button : buttons) {
    const std::string name = button->entity().name();
    if (name.ends_with("Toggle")) continue;  // the switches bring their own behaviour
    EXPECT_GT(button->onClick.size() + button->namedCalls.size(), 0u) << name << " calls nothing";
  }
}

// A development build shows DEV among the settings; it opens the developer
// panel, whose CLOSE goes back to the garage. A release build hides it.
TEST_F(GameScenes, TheSettingsOfADevelopmentBuildOpenTheDeveloperPanel) {
  TempDir copy;
  std::filesystem::copy(std::string(IRONROAD_SOURCE_DIR) + "/resources", copy.path(),
                        std::filesystem::copy_options::recursive);
  copy.Write("SettingsData.json", R"({"releaseSettings": {"buildType": "development"}})");
  ASSERT_EQ(ResourceLoader::LoadAll(copy.str()), 0);
  BootIntoGarage(0);
  PanelManager& panels = *PanelManager::manager;
  auto shown = [&](PanelType t) {
    for (PanelTypeHolder* h : panels.allPanels())
      if (h->panelType == t) return h->entity().activeSelf();
    return false;
  };
  Tap(ScreenCentre("SettingsButton"));
  ASSERT_TRUE(shown(PanelType::settings));
  Frames(30);  // the panel has popped in
  Tap(ScreenCentre("DevButton"));
  EXPECT_TRUE(shown(PanelType::dev));
  EXPECT_FALSE(shown(PanelType::settings));
  Entity* close = engine->Find("Panel dev")->FindChild("CloseButton");
  ASSERT_NE(close, nullptr);
  Frames(1);
  for (InterfaceRoot* root : InterfaceRoot::roots())
    for (const auto& item : root->items())
      if (item.node == &close->node()) Tap(item.screenRect.center());
  EXPECT_TRUE(shown(PanelType::menu));
  EXPECT_FALSE(shown(PanelType::dev));
}

// The settings panel's three switches: a tap flips one, its label says so, and
// the file beside the save keeps it for the next start; the others stay on.
TEST_F(GameScenes, TheSettingsSwitchesFlipTheirLabelsAndAreKeptBesideTheSave) {
  Preferences::Of(*engine).Load(data.str());
  BootIntoGarage(0);
  Tap(ScreenCentre("SettingsButton"));
  Frames(30);  // the panel has popped in
  auto label = [&](const char* button) {
    return engine->Find(button)->FindChild("Label")->Get<TextLabel>()->text();
  };
  EXPECT_EQ(label("SoundToggle"), "SOUND: ON");
  EXPECT_EQ(label("MusicToggle"), "MUSIC: ON");
  EXPECT_EQ(label("HapticsToggle"), "VIBRATION: ON");
  Tap(ScreenCentre("MusicToggle"));
  Tap(ScreenCentre("HapticsToggle"));
  EXPECT_EQ(label("SoundToggle"), "SOUND: ON");
  EXPECT_EQ(label("MusicToggle"), "MUSIC: OFF");
  EXPECT_EQ(label("HapticsToggle"), "VIBRATION: OFF");

  const Preferences::Values kept = PreferencesFile::Read((data.path() / PreferencesFile::kFileName).string());
  EXPECT_EQ(kept, (Preferences::Values{true, false, false}));
  // And a haptic while it is off is not played.
  haptics->played.clear();
  Tap(ScreenCentre("CloseButton"));
  EXPECT_TRUE(haptics->played.empty());
}

// The garage's coins: + buys a car through a tap, START needs one on the grid.
TEST_F(GameScenes, TappingAddBuysACarForItsPriceAndOnlyThenStartPlays) {
  BootIntoGarage(0);
  auto text = [&](const char* name) { return engine->Find(name)->Get<TextLabel>()->text(); };
  MergeManager* grid = MergeManager::scr.get();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->objects.empty());
  EXPECT_EQ(text("CoinsText"), "50");
  ASSERT_NE(Drawn("StartButtonGray"), nullptr);
  EXPECT_EQ(Drawn("StartButton"), nullptr);
  ASSERT_NE(engine->Find("Tutorial Hand"), nullptr);
  EXPECT_TRUE(engine->Find("Tutorial Hand")->activeInHierarchy()) << "the first level shows the hand";

  Tap(ScreenCentre("StartButtonGray"));
  EXPECT_FALSE(SA::IsGame()) << "nothing to drive";

  const int32_t price = MoneyManager::scr->addBtnSettings.price;
  ASSERT_GT(price, 0);
  ASSERT_LE(price, 50);
  Tap(ScreenCentre("AddButton"));
  EXPECT_EQ(grid->objects.size(), 1u);
  EXPECT_EQ(SA::SaveData->coins, 50 - price);
  EXPECT_EQ(text("CoinsText"), std::to_string(50 - price));
  const int32_t next = MoneyManager::scr->addBtnSettings.price;
  EXPECT_GT(next, price);
  EXPECT_EQ(text("Price"), std::to_string(next));
  Frames(1);  // the interface is laid out again
  ASSERT_NE(Drawn("StartButton"), nullptr);
  EXPECT_EQ(Drawn("StartButtonGray"), nullptr);

  Tap(ScreenCentre("StartButton"));
  EXPECT_TRUE(SA::IsGame());
  ASSERT_NE(UIManager::scr.get(), nullptr);
  EXPECT_FALSE(UIManager::scr->addButton->activeSelf()) << "the garage buttons go with the garage";
}

// The garage opens with the grid built and the saved cars on it; the level's
// road and the camera rig follow the convoy, found through the scene; START
// turns the cars into a convoy that drives, and the road keeps coming.
TEST_F(GameScenes, TheGarageOpensWithTheSavedCarsAndTheRunDrivesTheConvoy) {
  BootIntoGarage(0, {0, 0, 3});  // two MachineGuns and a Rocket
  ASSERT_TRUE(MergeManager::scr.exists());
  EXPECT_EQ(MergeManager::scr->cells.size(), 20u);
  EXPECT_EQ(MergeManager::scr->objects.size(), 3u);
  Entity* convoy = engine->Find("Convoy");
  ASSERT_NE(convoy, nullptr);
  RoadManager* road = LevelSpawnManager::currentLevel->GetInChildren<RoadManager>();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->target, &convoy->node());
  ASSERT_TRUE(CameraController::scr.exists());
  EXPECT_EQ(CameraController::scr->target, &convoy->node());
  // The interface camera rides on the main one and draws nothing in the garage.
  ASSERT_TRUE(UICamera::scr.exists());
  ASSERT_NE(UICamera::scr->cam, nullptr);
  EXPECT_EQ(UICamera::scr->cam->node().parent(), &CameraController::scr->node());
  EXPECT_EQ(UICamera::scr->cam->cullingMask, LayerBits::None());

  Tap(ScreenCentre("StartButton"));
  ASSERT_TRUE(SA::IsGame());
  EXPECT_EQ(UICamera::scr->cam->cullingMask, LayerBits::Of(5)) << "the run's interface layer";
  Frames(300);  // five seconds of driving
  EXPECT_GT(convoy->node().position().z, 40.0f);
  EXPECT_GT(road->travelledRoad, 0.0f) << "the road moved pieces ahead of the convoy";
  const Vec3 toCamera = CameraController::scr->node().position() - convoy->node().position();
  EXPECT_LT(toCamera.z, 0.0f) << "the camera stays behind the convoy";
  EXPECT_GT(toCamera.y, 0.0f) << "and above it";
}


// The garage keeps what the player reads and presses inside the screen's safe
// area (a notch at the top, a bar at the bottom), and a result panel pops in.
TEST_F(GameScenes, PanelsKeepToTheSafeAreaAndResultPanelsPopIn) {
  const Rect safe(0, 60, 720, 1140);  // 60 px bar below, 80 px notch above
  Screen::SetSafeArea(safe);
  BootIntoGarage(0);
  for (const char* name : {"AddButton", "SettingsButton", "Level", "CoinsFrame"}) {
    const InterfaceRoot::DrawItem* item = Drawn(name);
    ASSERT_NE(item, nullptr) << name;
    const Rect r = item->screenRect;
    EXPECT_TRUE(r.x >= safe.x && r.y >= safe.y && r.xMax() <= safe.xMax() && r.yMax() <= safe.yMax())
        << name << " lies outside the safe area";
  }

  GameManager::instance->Play();
  GameManager::instance->Win();
  Entity* win = engine->Find("Panel win");
  ASSERT_NE(win, nullptr);
  Frames(1);
  EXPECT_LT(win->node().localScale().x, 1.0f) << "the panel starts small";
  Frames(30);
  EXPECT_NEAR(win->node().localScale().x, 1.0f, 1e-3f) << "and settles at its size";
}

// The stage warning sits hidden in the game panel until the first stage asks
// for it: it shows two seconds into the run, for a second and a quarter.
TEST_F(GameScenes, TheStageWarningWaitsHiddenAndFlashesWhenTheFirstStageStarts) {
  BootIntoGarage(0, {0});
  Tap(ScreenCentre("StartButton"));
  ASSERT_TRUE(SA::IsGame());
  ASSERT_TRUE(WarningScript::scr.exists());
  Entity* sign = WarningScript::scr->image;
  ASSERT_NE(sign, nullptr);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_TRUE(WarningScript::scr->playing());
  Frames(150);  // 2.5 s: past the delay, still showing
  EXPECT_TRUE(sign->activeInHierarchy());
  ASSERT_NE(Drawn("Warning"), nullptr);
  Frames(60);
  EXPECT_FALSE(sign->activeSelf());
}

// Escape on a desktop: in a run it stops game time behind the pause panel and
// starts it again (losing the window's focus stops it too); the panel's second button goes back to the garage with the
// convoy's cars saved; in the garage it opens and closes the settings; on a
// result panel it does nothing.
TEST_F(GameScenes, EscapePausesARunAndOpensTheSettingsInTheGarage) {
  BootIntoGarage(0, {0, 3}, 200);  // coins for a third car
  ASSERT_TRUE(PanelManager::manager.exists());
  auto shown = [](PanelType t) {  // the current scene's panels
    for (PanelTypeHolder* h : PanelManager::manager->allPanels())
      if (h->panelType == t) return h->entity().activeSelf();
    return false;
  };
  auto escape = [&] {
    input->KeyDown(Key::Escape);
    Frames(1);
    input->KeyUp(Key::Escape);
    Frames(1);
  };
  Entity* pause = engine->Find("Pause", true);
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(pause->activeSelf());

  escape();
  EXPECT_TRUE(shown(PanelType::settings));
  escape();
  EXPECT_FALSE(shown(PanelType::settings));
  EXPECT_TRUE(shown(PanelType::menu));

  Tap(ScreenCentre("AddButton"));  // a third car, bought in this garage
  Tap(ScreenCentre("StartButton"));
  ASSERT_TRUE(SA::IsGame());
  Frames(60);
  escape();
  EXPECT_TRUE(pause->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  Entity* convoy = engine->Find("Convoy");
  const float z = convoy->node().position().z;
  Frames(60);
  EXPECT_FLOAT_EQ(convoy->node().position().z, z) << "nothing drives while paused";
  escape();
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  Frames(30);
  EXPECT_GT(convoy->node().position().z, z);

  // The window losing the focus pauses too; Escape resumes.
  input->ReleasePointer();
  Frames(1);
  EXPECT_TRUE(pause->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  escape();
  EXPECT_FALSE(pause->activeSelf());

  escape();
  const int coins = SA::SaveData->coins;
  GameManager* before = GameManager::instance.get();
  Tap(ScreenCentre("QuitButton"));
  ASSERT_TRUE(StepUntil([&] { return GameManager::instance.exists() && GameManager::instance.get() != before; }, 3.0f));
  Frames(2);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(shown(PanelType::menu));
  EXPECT_EQ(SA::SaveData->level, 0) << "the same level";
  EXPECT_EQ(SA::SaveData->coins, coins) << "no reward";
  EXPECT_EQ(SA::SaveData->cars.Count(), 3);
  SaveData onDisk;
  const auto bytes = AtomicFile::Read(SA::Hide::savePath());
  ASSERT_TRUE(bytes.has_value());
  ASSERT_FALSE(SaveFile::Decode(*bytes, onDisk));
  EXPECT_EQ(onDisk.cars.Count(), 3) << "the car bought before the run is in the file";
  EXPECT_EQ(MergeManager::scr->objects.size(), 3u);

  // On a result panel Escape is not heard.
  StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
  Tap(ScreenCentre("StartButton"));
  ASSERT_TRUE(SA::IsGame());
  GameManager::instance->Win();
  Frames(20);
  escape();
  EXPECT_TRUE(shown(PanelType::win));
  EXPECT_FALSE(engine->Find("Pause", true)->activeSelf());
  EXPECT_FALSE(shown(PanelType::settings));
}

// Return (a controller's south button comes as Return) presses the main button
// of the panel in front: START in the garage, RESUME over a paused run, NEXT on
// the won panel; nothing while the settings cover the garage or the fade runs.
TEST_F(GameScenes, ReturnPressesTheMainButtonOfThePanelInFront) {
  BootIntoGarage(0, {0, 3});
  auto press = [&](Key key) {
    input->KeyDown(key);
    Frames(1);
    input->KeyUp(key);
    Frames(1);
  };
  Entity* pause = engine->Find("Pause", true);
  ASSERT_NE(pause, nullptr);

  press(Key::Escape);  // the settings over the garage
  press(Key::Return);
  EXPECT_FALSE(SA::IsGame()) << "START is hidden behind the settings";
  press(Key::Escape);
  FadeScript::StartFade(false, nullptr);
  press(Key::Return);
  EXPECT_FALSE(SA::IsGame()) << "the fade takes the press";
  StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
  press(Key::Return);
  ASSERT_TRUE(SA::IsGame()) << "START";

  Frames(30);
  press(Key::Escape);
  ASSERT_TRUE(pause->activeSelf());
  press(Key::Return);
  EXPECT_FALSE(pause->activeSelf()) << "RESUME";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  press(Key::Return);
  EXPECT_TRUE(SA::IsGame()) << "the run's panel has no main button";
  EXPECT_FALSE(pause->activeSelf());

  GameManager::instance->Win();
  Frames(20);
  GameManager* before = GameManager::instance.get();
  press(Key::Return);
  ASSERT_TRUE(StepUntil([&] { return GameManager::instance.exists() && GameManager::instance.get() != before; }, 3.0f))
      << "NEXT";
  Frames(2);
  EXPECT_EQ(engine->Find("Level")->Get<TextLabel>()->text(), "LEVEL 2");
}

// On the first level the tutorial hand points at the edge of the button it asks
// for (its tip touches the button at the low point of its bob) and never covers
// that button's caption or price, on short and tall screens alike.
TEST_F(GameScenes, TheTutorialHandPointsAtItsButtonWithoutCoveringTheLabels) {
  struct Case {
    const char* what;
    bool firstMergeMade;  // the grid holds the one car that the first merge makes
    const char* button;
  };
  const Case cases[] = {
      {"an empty grid: buy a car", false, "AddButton"},
      {"the first merge made: start", true, "StartButton"},
  };
  auto rectOf = [&](Entity* e) -> const InterfaceRoot::DrawItem* {
    if (e == nullptr) return nullptr;
    for (InterfaceRoot* root : InterfaceRoot::roots())
      for (const auto& item : root->items())
        if (item.node == &e->node()) return &item;
    return nullptr;
  };
  BootIntoGarage(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.firstMergeMade) {
      ASSERT_TRUE(MergeManager::scr.exists() && Vantor::CarSystem::CarManager::scr.exists());
      MergeManager::scr->AddObject(Vantor::CarSystem::CarManager::scr->cellObjectTemplates.at(1));
      MoneyManager::scr->startBtnSettings.ButtonGrayControl();
    }
    for (auto screen : {kScreens[0], kScreens[2]}) {
      SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
      Screen::SetSize(screen.width, screen.height);
      Frames(1);
      Entity* button = engine->Find(c.button);
      ASSERT_NE(button, nullptr);
      Entity* hand = engine->Find("Hand");
      ASSERT_NE(hand, nullptr);
      Entity* tip = hand->FindChild("Tip");
      bool touched = false;
      for (int frame = 0; frame < 80; ++frame) {  // longer than one bob
        Frames(1);
        const InterfaceRoot::DrawItem* handItem = rectOf(hand);
        const InterfaceRoot::DrawItem* tipItem = rectOf(tip);
        const InterfaceRoot::DrawItem* buttonItem = rectOf(button);
        ASSERT_TRUE(handItem != nullptr && tipItem != nullptr && buttonItem != nullptr) << "all drawn";
        for (const char* label : {"Caption", "Price"}) {
          const InterfaceRoot::DrawItem* labelItem = rectOf(button->FindChild(label));
          if (labelItem == nullptr) continue;
          EXPECT_FALSE(Overlap(handItem->screenRect, labelItem->screenRect)) << label << " covered at frame " << frame;
          EXPECT_FALSE(Overlap(tipItem->screenRect, labelItem->screenRect)) << label << " covered at frame " << frame;
        }
        touched = touched || Overlap(tipItem->screenRect, buttonItem->screenRect);
      }
      EXPECT_TRUE(touched) << "the tip reaches the button's edge";
    }
  }
}

// The coin counter's frame hides the road behind it, and the steering hint is
// drawn at full strength.
TEST_F(GameScenes, TheCoinFrameAndTheSteeringHintAreOpaque) {
  BootIntoGarage(0);
  ASSERT_NE(engine->Find("CoinsFrame"), nullptr);
  EXPECT_EQ(engine->Find("CoinsFrame")->Get<UiImage>()->color.a, 1.0f);
  Entity* hint = engine->Find("Hint", true);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Get<TextLabel>()->color.a, 1.0f);
}
