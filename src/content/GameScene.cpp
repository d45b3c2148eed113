#include "content/GameScene.h"

#include <functional>
#include <string>

#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "content/UiBuilder.h"
#include "framework/DevPanel.h"
#include "framework/DisableOnRelease.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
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

using Element = SceneData::Element;

Entity& Panel(UiBuilder& ui, Entity& canvas, PanelType type) {
  Entity& panel = ui.Element(canvas, std::string("Panel ") + PanelTypeName(type), Place::Fill());
  panel.Add<PanelTypeHolder>(type);
  return panel;
}

TextLabel& Label(UiBuilder& ui, Entity& parent, const char* name, const Element& e) {
  return ui.Label(parent, name, e.place(), e.text, e.fontSize, e.color);
}
ButtonClick& Button(UiBuilder& ui, Entity& parent, const char* name, const Element& e, std::function<void()> action) {
  return ui.Button(parent, name, e.place(), e.text, e.color, std::move(action));
}
// A full-screen dimmer behind a result or settings panel.
UiImage& Dim(UiBuilder& ui, Entity& parent, const Element& e) { return ui.Image(parent, "Dim", Place::Fill(), e.color); }

// A label that composes the level text. The number can run to ten digits and a
// sign, so best fit shrinks the text to its rectangle (its font size is the largest).
void LevelLabel(UiBuilder& ui, Entity& parent, const char* name, const Element& e, GetCurrentLevel::TextType type) {
  TextLabel& label = Label(ui, parent, name, e);
  label.bestFit = e.minFontSize > 0;
  label.bestFitMinSize = e.minFontSize;
  label.bestFitMaxSize = e.fontSize;
  label.entity().Add<GetCurrentLevel>().textType = type;
}

void BuildPanels(Scene& scene, const SceneData& data) {
  UiBuilder ui(scene, data.look.style);
  Entity& canvas = ui.Canvas("Interface", 10);
  auto& panels = canvas.Add<PanelManager>();
  auto manager = [&panels] { return &panels; };
  auto look = [&data](const char* name) -> const Element& { return data.Find(name); };

  // The garage menu: start, settings and (in development builds) the developer panel.
  Entity& menu = Panel(ui, canvas, PanelType::menu);
  Button(ui, menu, "StartButton", look("menu/StartButton"),
         [] { if (GameManager* game = GameManager::instance.get()) game->Play(); });
  Button(ui, menu, "SettingsButton", look("menu/SettingsButton"), [manager] { manager()->SettingsPanel(); });
  const Element& gear = look("menu/SettingsButton/Gear");
  ui.Label(*menu.FindChild("SettingsButton"), "Gear", Place::Fill(), gear.text, gear.fontSize, gear.color);
  Button(ui, menu, "DevButton", look("menu/DevButton"), [manager] { manager()->DevPanel(); })
      .entity()
      .Add<DisableOnRelease>();

  Entity& game = Panel(ui, canvas, PanelType::game);
  Label(ui, game, "Hint", look("game/Hint"));

  Entity& win = Panel(ui, canvas, PanelType::win);
  Dim(ui, win, look("win/Dim"));
  LevelLabel(ui, win, "Result", look("win/Result"), GetCurrentLevel::TextType::levelCompleted);
  Button(ui, win, "NextButton", look("win/NextButton"), [manager] { manager()->NextScene(); });

  Entity& lose = Panel(ui, canvas, PanelType::lose);
  Dim(ui, lose, look("lose/Dim"));
  LevelLabel(ui, lose, "Result", look("lose/Result"), GetCurrentLevel::TextType::levelFailed);
  Button(ui, lose, "RetryButton", look("lose/RetryButton"), [manager] { manager()->ReloadScene(""); });

  Entity& level = Panel(ui, canvas, PanelType::level);
  LevelLabel(ui, level, "Level", look("level/Level"), GetCurrentLevel::TextType::level);

  Entity& coins = Panel(ui, canvas, PanelType::coins);
  const Element& frame = look("coins/CoinsFrame");
  ui.Image(coins, "CoinsFrame", frame.place(), frame.color).shape = UiImage::Shape::RoundedRectangle;
  const Element& icon = look("coins/CoinIcon");
  ui.Image(coins, "CoinIcon", icon.place(), icon.color).sprite = "coin";
  const Element& count = look("coins/CoinsText");
  ui.Label(coins, "CoinsText", count.place(), std::to_string(SA::SaveData != nullptr ? SA::SaveData->coins : 0),
           count.fontSize, count.color);

  Entity& settings = Panel(ui, canvas, PanelType::settings);
  Dim(ui, settings, look("settings/Dim")).pointerTarget = true;
  Label(ui, settings, "Title", look("settings/Title"));
  Button(ui, settings, "CloseButton", look("settings/CloseButton"), [manager] { manager()->MenuPanel(); });

  Entity& devPanel = Panel(ui, canvas, PanelType::dev);
  Dim(ui, devPanel, look("dev/Dim")).pointerTarget = true;
  Label(ui, devPanel, "Title", look("dev/Title"));
  auto& devScript = devPanel.Add<DevPanel>();
  const Element& fieldLook = look("dev/LevelField");
  UiImage& field = ui.Image(devPanel, "LevelField", fieldLook.place(), fieldLook.color);
  field.shape = UiImage::Shape::RoundedRectangle;
  field.pointerTarget = true;
  auto& input = field.entity().Add<UiTextInput>();
  const Element& text = look("dev/LevelField/Text");
  input.textLabel = &ui.Label(field.entity(), "Text", Place::Fill(), "", text.fontSize, text.color);
  const Element& placeholder = look("dev/LevelField/Placeholder");
  input.placeholder =
      &ui.Label(field.entity(), "Placeholder", Place::Fill(), placeholder.text, placeholder.fontSize, placeholder.color);
  input.characterLimit = 6;
  devScript.ipf = &input;
  Button(ui, devPanel, "ApplyButton", look("dev/ApplyButton"), [&devScript] { devScript.Call(); });
  Button(ui, devPanel, "ResetButton", look("dev/ResetButton"), [&devScript] { devScript.ResetData(); });
  Button(ui, devPanel, "CloseButton", look("dev/CloseButton"), [manager] { manager()->MenuPanel(); });
}

}  // namespace

void GameScene::Build(Scene& scene) {
  // A cold start here is sent to the boot scene; after boot this copy removes itself.
  scene.CreateEntity("Initialize").Add<Initialize>();

  Entity& flow = scene.CreateEntity("GameManager");
  flow.Add<GameManager>();
  auto& levels = flow.Add<LevelSpawnManager>();
  if (const LevelCatalogue* catalogue = ResourceLoader::FindLevels()) {
    levels.levelCount = catalogue->levelCount;
    levels.tutorialLevels = catalogue->tutorialLevels;
  } else {
    levels.spawn = false;  // no levels shipped: the values are computed, nothing is played
  }

  const SceneData& data = SceneData::Of("Game");
  for (const Template& root : data.entities) scene.engine().Instantiate(root);
  BuildPanels(scene, data);

  UiBuilder ui(scene, data.look.style);
  Entity& fadeCanvas = ui.Canvas("Fade", 100);
  ui.Image(fadeCanvas, "FadeImage", Place::Fill(), Rgba::black()).entity().Add<FadeScript>();
}
