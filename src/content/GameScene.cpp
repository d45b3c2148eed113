#include "content/GameScene.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "content/UiBuilder.h"
#include "convoy/HealthBar.h"
#include "framework/DevPanel.h"
#include "framework/DisableOnRelease.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "gameflow/PauseScript.h"
#include "gameflow/UIManager.h"
#include "garage/MergeManager.h"
#include "garage/MoneyManager.h"
#include "garage/UIMoveManager.h"
#include "garage/UIMover.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/effects/LegacyAnimation.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTextInput.h"
#include "presentation/PopUpScript.h"
#include "presentation/WarningScript.h"
#include "ui/AnimationPopup.h"
#include "ui/ButtonClick.h"
#include "ui/GetCurrentLevel.h"
#include "ui/PanelManager.h"
#include "ui/PanelSafeArea.h"
#include "ui/PanelTypeHolder.h"

using namespace StandardAssets;
using Place = UiBuilder::Place;

namespace {

using Element = SceneData::Element;
// An element of the scene file's look by its name ("menu/StartButton").
using Look = std::function<const Element&(const char*)>;

Entity& Panel(UiBuilder& ui, Entity& canvas, PanelType type) {
  Entity& panel = ui.Element(canvas, std::string("Panel ") + PanelTypeName(type), Place::Fill());
  panel.Add<PanelTypeHolder>(type);
  // The panels that open over the game pop in when shown.
  if (type == PanelType::win || type == PanelType::lose || type == PanelType::settings) panel.Add<AnimationPopup>();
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

// The garage's two buttons, each in a normal and a gray form under one group
// (the HUD hides the groups when a run starts; the coins choose the form).
struct GarageButtons {
  Entity* addGroup = nullptr;
  Entity* add = nullptr;
  Entity* addGray = nullptr;
  TextLabel* price = nullptr;
  TextLabel* grayPrice = nullptr;
  Entity* startGroup = nullptr;
  Entity* start = nullptr;
  Entity* startGray = nullptr;
  TextLabel* dropMessage = nullptr;
};

// A button with a caption above and, for the add-car button, its price with a
// coin below.
Entity& GarageButton(UiBuilder& ui, Entity& group, const char* name, const Element& e, const Element& caption,
                     const Element* price, TextLabel** priceText, std::function<void()> action) {
  ButtonClick& button = ui.Button(group, name, e.place(), "", e.color, std::move(action));
  Label(ui, button.entity(), "Caption", caption);
  if (price != nullptr) {
    *priceText = &Label(ui, button.entity(), "Price", *price);
  }
  return button.entity();
}

GarageButtons BuildGarageButtons(UiBuilder& ui, Entity& menu, const Look& look) {
  GarageButtons out;
  auto buy = [] { if (MoneyManager* money = MoneyManager::scr.get()) money->SelectedAddButton(); };
  auto start = [] { if (MoneyManager* money = MoneyManager::scr.get()) money->SelectedStartButton(); };
  const Element& addCaption = look("menu/AddButton/Caption");
  const Element& addPrice = look("menu/AddButton/Price");
  const Element& coin = look("menu/AddButton/Coin");
  out.addGroup = &ui.Element(menu, "AddCar", Place::Fill());
  out.add = &GarageButton(ui, *out.addGroup, "AddButton", look("menu/AddButton"), addCaption, &addPrice, &out.price, buy);
  out.addGray = &GarageButton(ui, *out.addGroup, "AddButtonGray", look("menu/AddButtonGray"), addCaption, &addPrice,
                              &out.grayPrice, buy);
  for (Entity* button : {out.add, out.addGray}) {
    UiImage& image = ui.Image(*button, "Coin", coin.place(), coin.color);
    image.sprite = "coin";
    image.pointerTarget = false;  // the button takes the tap
  }
  out.addGray->SetActive(false);
  const Element& startCaption = look("menu/StartButton/Caption");
  out.startGroup = &ui.Element(menu, "Start", Place::Fill());
  out.start = &GarageButton(ui, *out.startGroup, "StartButton", look("menu/StartButton"), startCaption, nullptr, nullptr, start);
  out.startGray = &GarageButton(ui, *out.startGroup, "StartButtonGray", look("menu/StartButtonGray"), startCaption, nullptr,
                                nullptr, start);
  out.startGray->SetActive(false);
  for (Entity* button : {out.start, out.startGray}) button->Get<ButtonClick>()->primary = true;  // Return starts
  // Why a car dropped on another stayed where it was; the grid shows it for a moment.
  out.dropMessage = &Label(ui, menu, "DropMessage", look("menu/DropMessage"));
  out.dropMessage->entity().SetActive(false);
  return out;
}

// The coins a result panel pays: "+N" beside a coin, where the coins take off.
struct RewardLine {
  TextLabel* text = nullptr;
  Node* icon = nullptr;
};
RewardLine BuildReward(UiBuilder& ui, Entity& panel, const Look& look, const std::string& prefix) {
  const Element& icon = look((prefix + "/CoinIcon").c_str());
  UiImage& image = ui.Image(panel, "CoinIcon", icon.place(), icon.color);
  image.sprite = "coin";
  return {&Label(ui, panel, "Coins", look((prefix + "/Coins").c_str())), &image.node()};
}

// The run's counters: kills, and the boss's name and bar; each is shown by the
// part that fills it.
void BuildRunHud(UiBuilder& ui, Entity& game, const Look& look, UIManager& hud) {
  const Element& kills = look("game/KillCounter");
  Entity& counter = ui.Element(game, "KillCounter", kills.place());
  hud.killedEnemyText = &Label(ui, counter, "Killed", look("game/KillCounter/Killed"));
  Label(ui, counter, "Of", look("game/KillCounter/Of"));
  hud.totalEnemyText = &Label(ui, counter, "Total", look("game/KillCounter/Total"));
  hud.killCounterUI = &counter;  // until the boss shows

  const Element& barLook = look("game/BossBar");
  UiImage& back = ui.Image(game, "BossBar", barLook.place(), barLook.color);
  back.shape = UiImage::Shape::RoundedRectangle;
  auto& bar = back.entity().Add<Vantor::HealthSystem::HealthBar>();
  const Element& trail = look("game/BossBar/Trail");
  const Element& front = look("game/BossBar/Fill");
  for (auto [fill, e, name] : {std::tuple{&bar.fillBar2, &trail, "Trail"}, std::tuple{&bar.fillBar1, &front, "Fill"}}) {
    UiImage& image = ui.Image(back.entity(), name, Place::Fill(), e->color);
    image.fillDirection = UiImage::FillDirection::LeftToRight;
    *fill = &image;
  }
  hud.bossHealthBar = &bar;
  // The boss's name sits over its bar and shows with it.
  hud.bossNameText = &Label(ui, back.entity(), "BossName", look("game/BossBar/Name"));
  back.entity().SetActive(false);
}

// The scene's behaviours wake once the scene is built, so the one-per-scene
// references are not set yet: the builder finds them in the trees it made.
template <class T>
T* FindIn(const std::vector<Entity*>& roots) {
  for (Entity* root : roots)
    if (T* found = root->GetInChildren<T>(true)) return found;
  return nullptr;
}

// The garage menu: the add-car and start buttons, settings and (in development
// builds) the developer panel.
GarageButtons BuildMenu(UiBuilder& ui, Entity& menu, const Look& look, PanelManager* panels) {
  GarageButtons garage = BuildGarageButtons(ui, menu, look);
  Button(ui, menu, "SettingsButton", look("menu/SettingsButton"), [panels] { panels->SettingsPanel(); });
  const Element& gear = look("menu/SettingsButton/Gear");
  ui.Label(*menu.FindChild("SettingsButton"), "Gear", Place::Fill(), gear.text, gear.fontSize, gear.color);
  Button(ui, menu, "DevButton", look("menu/DevButton"), [panels] { panels->DevPanel(); }).entity().Add<DisableOnRelease>();
  return garage;
}

// The run's panel: the steering hint (returned), the stage warning and the
// praise banner. The run's counters join it once the HUD is known.
Entity& BuildGamePanel(Scene& scene, UiBuilder& ui, Entity& game, const Look& look) {
  Entity& dragHint = Label(ui, game, "Hint", look("game/Hint")).entity();
  // The stage warning: a sign the stage director flashes at the start of a stage.
  const Element& sign = look("game/Warning");
  UiImage& warning = ui.Image(game, "Warning", sign.place(), sign.color);
  warning.sprite = "warning";
  warning.pointerTarget = false;
  warning.entity().SetActive(false);
  game.Add<WarningScript>().image = &warning.entity();
  // The praise banner over the run (its look and words are in its template).
  if (const Template* banner = ResourceLoader::FindTemplate("Feedback Banner"))
    scene.engine().Instantiate(*banner, &game.node());
  return dragHint;
}

// A result panel (won or lost): the dimmer, the level text, the one button and
// the coins it pays. Its look is under `prefix` ("win", "lose").
RewardLine BuildResultPanel(UiBuilder& ui, Entity& panel, const Look& look, const std::string& prefix,
                            GetCurrentLevel::TextType result, const char* buttonName, std::function<void()> action) {
  auto at = [&look, &prefix](const char* name) -> const Element& { return look((prefix + "/" + name).c_str()); };
  Dim(ui, panel, at("Dim"));
  LevelLabel(ui, panel, "Result", at("Result"), result);
  Button(ui, panel, buttonName, at(buttonName), std::move(action)).primary = true;
  return BuildReward(ui, panel, look, prefix);
}

// The coin counter: a frame, the coin that pops as each flying coin lands, and
// the count.
struct CoinCounter {
  Node* icon = nullptr;
  TextLabel* text = nullptr;
};
CoinCounter BuildCoinsPanel(UiBuilder& ui, Entity& coins, const Look& look) {
  const Element& frame = look("coins/CoinsFrame");
  ui.Image(coins, "CoinsFrame", frame.place(), frame.color).shape = UiImage::Shape::RoundedRectangle;
  const Element& icon = look("coins/CoinIcon");
  UiImage& coinIcon = ui.Image(coins, "CoinIcon", icon.place(), icon.color);
  coinIcon.sprite = "coin";
  coinIcon.entity().Add<PopUpScript>();  // pops as each coin lands
  const Element& count = look("coins/CoinsText");
  TextLabel& coinsText = ui.Label(coins, "CoinsText", count.place(),
                                  std::to_string(SA::SaveData != nullptr ? SA::SaveData->coins : 0), count.fontSize, count.color);
  return {&coinIcon.node(), &coinsText};
}

void BuildSettingsPanel(UiBuilder& ui, Entity& settings, const Look& look, PanelManager* panels) {
  Dim(ui, settings, look("settings/Dim")).pointerTarget = true;
  Label(ui, settings, "Title", look("settings/Title"));
  Button(ui, settings, "CloseButton", look("settings/CloseButton"), [panels] { panels->MenuPanel(); });
}

// The developer panel: a level number to jump to, a reset of the save, and close.
void BuildDevPanel(UiBuilder& ui, Entity& devPanel, const Look& look, PanelManager* panels) {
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
  Button(ui, devPanel, "CloseButton", look("dev/CloseButton"), [panels] { panels->MenuPanel(); });
}

// The pause panel over the run (Escape, on a desktop): resume, or back to the
// garage with what the run left.
void BuildPausePanel(UiBuilder& ui, Entity& canvas, const Look& look) {
  Entity& pause = ui.Element(canvas, "Pause", Place::Fill());
  auto& script = canvas.Add<PauseScript>();
  script.pausePanel = &pause;
  Dim(ui, pause, look("pause/Dim")).pointerTarget = true;
  Label(ui, pause, "Title", look("pause/Title"));
  Button(ui, pause, "ResumeButton", look("pause/ResumeButton"), [&script] { script.Resume(); }).primary = true;
  Button(ui, pause, "QuitButton", look("pause/QuitButton"), [&script] { script.QuitToGarage(); });
}

// What the scene's behaviours point at, once every panel is built.
struct Panels {
  GarageButtons garage;
  Entity* game = nullptr;
  Entity* dragHint = nullptr;
  RewardLine win;
  RewardLine lose;
  CoinCounter coins;
  Entity* tutorial = nullptr;  // the tutorial hand, when its template exists
};

void ConnectCoins(MoneyManager& money, const Panels& p) {
  money.moneyIcon = p.coins.icon;
  money.gameMoneyText = p.coins.text;
  money.btnMoneyText = p.garage.price;
  money.grayBtnMoneyText = p.garage.grayPrice;
  money.addBtnSettings.normalBtn = p.garage.add;
  money.addBtnSettings.grayBtn = p.garage.addGray;
  money.startBtnSettings.normalStartBtn = p.garage.start;
  money.startBtnSettings.grayStartBtn = p.garage.startGray;
}

void ConnectHud(UiBuilder& ui, UIManager& hud, const Panels& p, const Look& look) {
  hud.startButton = p.garage.startGroup;
  hud.addButton = p.garage.addGroup;
  hud.winMoneyText = p.win.text;
  hud.winMoneyIcon = p.win.icon;
  hud.loseMoneyText = p.lose.text;
  hud.loseMoneyIcon = p.lose.icon;
  BuildRunHud(ui, *p.game, look, hud);
  p.dragHint->SetActive(false);  // shown on the first level's run only
  hud.dragTutorial = p.dragHint;
  if (p.tutorial != nullptr) {
    hud.tutorialObject = p.tutorial;
    hud.tutorialAnimation = p.tutorial->Get<LegacyAnimation>();
  }
}

// The interface: one panel per type, in the order of the panel types,
// then the tutorial hand and the coin flights; then the coins and the HUD of
// the scene's trees are pointed at what they show.
void BuildPanels(Scene& scene, const SceneData& data, const std::vector<Entity*>& roots) {
  UiBuilder ui(scene, data.look.style);
  Entity& screen = ui.Canvas("Interface", 10);
  PanelManager* panels = &screen.Add<PanelManager>();
  // Every panel keeps to the screen's safe area (notches, rounded corners, bars).
  Entity& canvas = ui.Element(screen, "SafeArea", Place::Fill());
  canvas.Add<PanelSafeArea>();
  const Look look = [&data](const char* name) -> const Element& { return data.Find(name); };

  Panels p;
  Entity& menu = Panel(ui, canvas, PanelType::menu);
  p.garage = BuildMenu(ui, menu, look, panels);
  p.game = &Panel(ui, canvas, PanelType::game);
  p.dragHint = &BuildGamePanel(scene, ui, *p.game, look);
  p.win = BuildResultPanel(ui, Panel(ui, canvas, PanelType::win), look, "win", GetCurrentLevel::TextType::levelCompleted,
                           "NextButton", [panels] { panels->NextScene(); });
  p.lose = BuildResultPanel(ui, Panel(ui, canvas, PanelType::lose), look, "lose", GetCurrentLevel::TextType::levelFailed,
                            "RetryButton", [panels] { panels->ReloadScene(""); });
  LevelLabel(ui, Panel(ui, canvas, PanelType::level), "Level", look("level/Level"), GetCurrentLevel::TextType::level);
  p.coins = BuildCoinsPanel(ui, Panel(ui, canvas, PanelType::coins), look);
  BuildSettingsPanel(ui, Panel(ui, canvas, PanelType::settings), look, panels);
  BuildDevPanel(ui, Panel(ui, canvas, PanelType::dev), look, panels);
  BuildPausePanel(ui, canvas, look);

  // The tutorial hand over the garage menu (it goes with the menu), and the
  // flying coins over every panel.
  if (const Template* hand = ResourceLoader::FindTemplate("Tutorial Hand")) {
    p.tutorial = &scene.engine().Instantiate(*hand, &menu.node());
    p.tutorial->SetActive(false);
  }
  Entity& flights = ui.Element(canvas, "Coin Flights", Place::Fill());
  auto& mover = flights.Add<UIMoveManager>();
  mover.prefObject = ResourceLoader::FindTemplate("Coin Icon");
  mover.count = look("coins/Flights").count;

  if (MoneyManager* money = FindIn<MoneyManager>(roots)) ConnectCoins(*money, p);
  if (MergeManager* grid = FindIn<MergeManager>(roots)) grid->dropMessage = p.garage.dropMessage;
  if (UIManager* hud = FindIn<UIManager>(roots)) ConnectHud(ui, *hud, p, look);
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
  std::vector<Entity*> roots;
  for (const Template& root : data.entities) roots.push_back(&scene.engine().Instantiate(root));
  BuildPanels(scene, data, roots);
  // The floating numbers of hits and heals, drawn in the world at the points hit.
  if (const Template* numbers = ResourceLoader::FindTemplate("Damage Numbers")) scene.engine().Instantiate(*numbers);

  UiBuilder ui(scene, data.look.style);
  Entity& fadeCanvas = ui.Canvas("Fade", 100);
  ui.Image(fadeCanvas, "FadeImage", Place::Fill(), Rgba::black()).entity().Add<FadeScript>();
}
