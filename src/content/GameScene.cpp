#include "content/GameScene.h"

#include <string>

#include "content/UiBuilder.h"
#include "framework/DevPanel.h"
#include "framework/DisableOnRelease.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTextInput.h"
#include "ui/ButtonClick.h"
#include "ui/GetCurrentLevel.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

using namespace StandardAssets;
using Place = UiBuilder::Place;

namespace {

const Rgba kGreen(0.3f, 0.82f, 0.35f);
const Rgba kBlue(0.25f, 0.55f, 0.95f);
const Rgba kOrange(1.0f, 0.6f, 0.15f);
const Rgba kRed(0.92f, 0.3f, 0.28f);
const Rgba kGrey(0.35f, 0.38f, 0.45f);
const Rgba kDim(0.04f, 0.05f, 0.1f, 0.65f);

void Mesh(Scene& scene, const char* name, MeshRenderer::Primitive shape, Vec3 position, Vec3 scale, Rgba color) {
  Entity& e = scene.CreateEntity(name);
  e.node().SetPosition(position);
  auto& mesh = e.Add<MeshRenderer>();
  mesh.primitive = shape;
  mesh.localScale = scale;
  mesh.color = color;
}

void BuildScenery(Scene& scene) {
  Entity& cameraEntity = scene.CreateEntity("Main Camera");
  cameraEntity.node().SetPosition({0, 17, -15});
  cameraEntity.node().SetRotation(Quat::Euler(38, 0, 0));
  auto& camera = cameraEntity.Add<Camera>();
  camera.isMain = true;
  camera.fieldOfView = 50;
  camera.farClipPlane = 400;

  Mesh(scene, "Ground", MeshRenderer::Primitive::Plane, {0, -0.01f, 40}, {120, 1, 240}, Rgba(0.42f, 0.78f, 0.36f));
  Mesh(scene, "Road", MeshRenderer::Primitive::Box, {0, -0.05f, 40}, {10, 0.1f, 240}, Rgba(0.3f, 0.31f, 0.36f));
  for (int i = 0; i < 12; ++i)
    Mesh(scene, "Stripe", MeshRenderer::Primitive::Box, {0, 0.01f, -6.0f + i * 8.0f}, {0.35f, 0.02f, 3.0f},
         Rgba(1.0f, 0.88f, 0.3f));
  for (int i = 0; i < 8; ++i) {
    float z = -4.0f + i * 11.0f;
    for (float side : {-1.0f, 1.0f}) {
      float x = side * (8.0f + (i % 3) * 1.5f);
      Mesh(scene, "Trunk", MeshRenderer::Primitive::Cylinder, {x, 0.8f, z}, {0.5f, 1.6f, 0.5f}, Rgba(0.5f, 0.33f, 0.2f));
      Mesh(scene, "Crown", MeshRenderer::Primitive::Cone, {x, 2.6f, z}, {2.2f, 2.8f, 2.2f}, Rgba(0.18f, 0.6f, 0.3f));
    }
  }
}

Entity& Panel(UiBuilder& ui, Entity& canvas, PanelType type) {
  Entity& panel = ui.Element(canvas, std::string("Panel ") + PanelTypeName(type), Place::Fill());
  panel.Add<PanelTypeHolder>(type);
  return panel;
}

void LevelLabel(UiBuilder& ui, Entity& parent, const char* name, Place place, int size, GetCurrentLevel::TextType type) {
  TextLabel& label = ui.Label(parent, name, place, "", size);
  label.entity().Add<GetCurrentLevel>().textType = type;
}

void BuildPanels(Scene& scene) {
  UiBuilder ui(scene);
  Entity& canvas = ui.Canvas("Interface", 10);
  auto& panels = canvas.Add<PanelManager>();
  auto manager = [&panels] { return &panels; };

  // The garage menu: start, settings and (in development builds) the developer panel.
  Entity& menu = Panel(ui, canvas, PanelType::menu);
  ui.Button(menu, "StartButton", Place::At({0.5f, 0.12f}, {0, 0}, {360, 120}), "START", kGreen,
            [] { if (GameManager* game = GameManager::instance.get()) game->Play(); });
  ui.Button(menu, "SettingsButton", Place::At({1, 1}, {-70, -150}, {96, 96}), "", kGrey,
            [manager] { manager()->SettingsPanel(); });
  ui.Label(*menu.FindChild("SettingsButton"), "Gear", Place::Fill(), "\xe2\x9a\x99", 54);  // ⚙
  ButtonClick& dev = ui.Button(menu, "DevButton", Place::At({0, 1}, {70, -150}, {96, 96}), "DEV", kGrey,
                               [manager] { manager()->DevPanel(); });
  dev.entity().Add<DisableOnRelease>();

  Entity& game = Panel(ui, canvas, PanelType::game);
  ui.Label(game, "Hint", Place::At({0.5f, 0.08f}, {0, 0}, {640, 60}), "drag to steer", 30, Rgba(1, 1, 1, 0.8f));

  Entity& win = Panel(ui, canvas, PanelType::win);
  ui.Image(win, "Dim", Place::Fill(), kDim);
  LevelLabel(ui, win, "Result", Place::At({0.5f, 0.62f}, {0, 0}, {680, 200}), 72, GetCurrentLevel::TextType::levelCompleted);
  ui.Button(win, "NextButton", Place::At({0.5f, 0.3f}, {0, 0}, {360, 120}), "NEXT", kGreen,
            [manager] { manager()->NextScene(); });

  Entity& lose = Panel(ui, canvas, PanelType::lose);
  ui.Image(lose, "Dim", Place::Fill(), kDim);
  LevelLabel(ui, lose, "Result", Place::At({0.5f, 0.62f}, {0, 0}, {680, 200}), 72, GetCurrentLevel::TextType::levelFailed);
  ui.Button(lose, "RetryButton", Place::At({0.5f, 0.3f}, {0, 0}, {360, 120}), "RETRY", kOrange,
            [manager] { manager()->ReloadScene(""); });

  Entity& level = Panel(ui, canvas, PanelType::level);
  LevelLabel(ui, level, "Level", Place::At({0.5f, 1}, {0, -150}, {480, 90}), 60, GetCurrentLevel::TextType::level);

  Entity& coins = Panel(ui, canvas, PanelType::coins);
  ui.Image(coins, "CoinsFrame", Place::At({0.5f, 1}, {0, -60}, {300, 76}), kDim).shape = UiImage::Shape::RoundedRectangle;
  ui.Image(coins, "CoinIcon", Place::At({0.5f, 1}, {-100, -60}, {60, 60}), Rgba(1.0f, 0.8f, 0.15f)).sprite = "coin";
  ui.Label(coins, "CoinsText", Place::At({0.5f, 1}, {30, -60}, {200, 70}),
           std::to_string(SA::SaveData != nullptr ? SA::SaveData->coins : 0), 44);

  Entity& settings = Panel(ui, canvas, PanelType::settings);
  ui.Image(settings, "Dim", Place::Fill(), kDim).pointerTarget = true;
  ui.Label(settings, "Title", Place::At({0.5f, 0.75f}, {0, 0}, {600, 120}), "SETTINGS", 72);
  ui.Button(settings, "CloseButton", Place::At({0.5f, 0.3f}, {0, 0}, {360, 120}), "CLOSE", kBlue,
            [manager] { manager()->MenuPanel(); });

  Entity& devPanel = Panel(ui, canvas, PanelType::dev);
  ui.Image(devPanel, "Dim", Place::Fill(), kDim).pointerTarget = true;
  ui.Label(devPanel, "Title", Place::At({0.5f, 0.8f}, {0, 0}, {600, 100}), "DEVELOPER", 64);
  auto& devScript = devPanel.Add<DevPanel>();
  UiImage& field = ui.Image(devPanel, "LevelField", Place::At({0.5f, 0.62f}, {0, 0}, {420, 100}), Rgba(1, 1, 1, 0.92f));
  field.shape = UiImage::Shape::RoundedRectangle;
  field.pointerTarget = true;
  auto& input = field.entity().Add<UiTextInput>();
  input.textLabel = &ui.Label(field.entity(), "Text", Place::Fill(), "", 50, Rgba(0.1f, 0.1f, 0.15f));
  input.placeholder = &ui.Label(field.entity(), "Placeholder", Place::Fill(), "level index", 40, Rgba(0.4f, 0.4f, 0.45f));
  input.characterLimit = 6;
  devScript.ipf = &input;
  ui.Button(devPanel, "ApplyButton", Place::At({0.5f, 0.45f}, {-130, 0}, {240, 110}), "APPLY", kGreen,
            [&devScript] { devScript.Call(); });
  ui.Button(devPanel, "ResetButton", Place::At({0.5f, 0.45f}, {130, 0}, {240, 110}), "RESET", kRed,
            [&devScript] { devScript.ResetData(); });
  ui.Button(devPanel, "CloseButton", Place::At({0.5f, 0.28f}, {0, 0}, {360, 110}), "CLOSE", kBlue,
            [manager] { manager()->MenuPanel(); });
}

}  // namespace

void GameScene::Build(Scene& scene) {
  // A cold start here is sent to the boot scene; after boot this copy removes itself.
  scene.CreateEntity("Initialize").Add<Initialize>();

  Entity& flow = scene.CreateEntity("GameManager");
  flow.Add<GameManager>();
  auto& levels = flow.Add<LevelSpawnManager>();
  // The level templates arrive with the stage director; until then the level
  // values are computed but nothing is instantiated.
  levels.levelCount = 10;
  levels.tutorialLevels = {1};
  levels.spawn = false;

  BuildScenery(scene);
  BuildPanels(scene);

  UiBuilder ui(scene);
  Entity& fadeCanvas = ui.Canvas("Fade", 100);
  ui.Image(fadeCanvas, "FadeImage", Place::Fill(), Rgba::black()).entity().Add<FadeScript>();
}
