#include "content/ComponentRegistry.h"
#include "content/LevelCatalogue.h"
#include "content/RegistryParts.h"
#include "convoy/HealthBar.h"
#include "gameflow/ActionsScript.h"
#include "gameflow/EnvironmentManager.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "gameflow/PauseScript.h"
#include "gameflow/SceneryLook.h"
#include "gameflow/UIManager.h"
#include "platform/effects/LegacyAnimation.h"
#include "platform/ui/TextLabel.h"

namespace registry {

namespace {

// The level list with the keys and bounds of Levels/Levels.json, and the development override.
FieldTable<LevelSpawnManager> LevelSpawnManagerFields() {
  return LevelCatalogue::Fields<LevelSpawnManager>()
      .Add("openThis", &LevelSpawnManager::openThis, Read::Bool())
      .Add("openThisLevel", &LevelSpawnManager::openThisLevel, Read::TemplateName())
      .Add("spawn", &LevelSpawnManager::spawn, Read::Bool());
}

// What the HUD shows and hides lies in the scene's interface, written as scene
// paths ("/Interface/SafeArea/Panel game/KillCounter").
FieldTable<UIManager> UIManagerFields() {
  using Vantor::HealthSystem::HealthBar;
  return FieldTable<UIManager>()
      .Add("uiCameraCulling", &UIManager::uiCameraCulling, Layers())
      .Add("startButton", &UIManager::startButton, Read::EntityAt())
      .Add("addButton", &UIManager::addButton, Read::EntityAt())
      .Add("killCounterUI", &UIManager::killCounterUI, Read::EntityAt())
      .Add("totalEnemyText", &UIManager::totalEnemyText, Read::ComponentAt<TextLabel>())
      .Add("killedEnemyText", &UIManager::killedEnemyText, Read::ComponentAt<TextLabel>())
      .Add("winMoneyIcon", &UIManager::winMoneyIcon, Read::NodeAt())
      .Add("winMoneyText", &UIManager::winMoneyText, Read::ComponentAt<TextLabel>())
      .Add("loseMoneyIcon", &UIManager::loseMoneyIcon, Read::NodeAt())
      .Add("loseMoneyText", &UIManager::loseMoneyText, Read::ComponentAt<TextLabel>())
      .Add("bossHealthBar", &UIManager::bossHealthBar, Read::ComponentAt<HealthBar>())
      .Add("bossNameText", &UIManager::bossNameText, Read::ComponentAt<TextLabel>())
      .Add("tutorialObject", &UIManager::tutorialObject, Read::EntityAt())
      .Add("tutorialAnimation", &UIManager::tutorialAnimation, Read::ComponentAt<LegacyAnimation>())
      .Add("dragTutorial", &UIManager::dragTutorial, Read::EntityAt());
}

// The sky, fog and clear colours of one theme.
FieldTable<SceneryLook> SceneryLookFields() {
  return FieldTable<SceneryLook>()
      .Add("skyZenith", &SceneryLook::skyZenith, Read::Colour())
      .Add("skyHorizon", &SceneryLook::skyHorizon, Read::Colour())
      .Add("skyGround", &SceneryLook::skyGround, Read::Colour())
      .Add("fogColor", &SceneryLook::fogColor, Read::Colour())
      .Add("backgroundColor", &SceneryLook::backgroundColor, Read::Colour());
}

// A cycle longer than the themes would reach a theme that does not exist.
FieldTable<EnvironmentManager> EnvironmentManagerFields() {
  return FieldTable<EnvironmentManager>()
      .Add("environmentChangeInterval", &EnvironmentManager::environmentChangeInterval, Read::Integer(0, 1000000))
      .Add("environmentCount", &EnvironmentManager::environmentCount, Read::Integer(0, EnvironmentManager::kThemes));
}

// The calls each hook of a relay makes, under the hook's name: a target in the
// tree ("Confetti") or the scene ("/Main Camera"), what to do to it, and
// optionally where to put it first: {"target": "Confetti", "call": "Play", "at": "/Convoy"}.
FieldTable<ActionsScript> ActionsScriptFields() {
  using Call = ActionsScript::Call;
  using M = ActionsScript::Method;
  static const FieldTable<Call> call =
      FieldTable<Call>()
          .Add("target", &Call::target, Read::EntityAt())
          .Add("call", &Call::method,
               Read::Choice<M>({{"Play", M::Play}, {"Stop", M::Stop}, {"Show", M::Show}, {"Hide", M::Hide},
                                {"Shake", M::Shake}, {"Flash", M::Flash}}))
          .Add("at", &Call::at, Read::EntityAt());
  FieldTable<ActionsScript> fields;
  for (const ActionsScript::Phase& phase : ActionsScript::kPhases)
    fields.Add(phase.name, phase.calls, Read::ListOf(Read::RecordOf(call), 32));
  return fields;
}

}  // namespace

// The phase controller, the level selection, the level HUD, the scenery theme,
// the phase relays and the pause: one line per behaviour, with the fields a
// template may set.
void AddGameFlow(ComponentRegistry& r) {
  r.Add<GameManager>("GameManager", FieldTable<GameManager>().Add("hapticTime", &GameManager::hapticTime, Seconds()))
      .Add<LevelSpawnManager>("LevelSpawnManager", LevelSpawnManagerFields())
      .Add<UIManager>("UIManager", UIManagerFields())
      .Add<SceneryLook>("SceneryLook", SceneryLookFields())
      .Add<EnvironmentManager>("EnvironmentManager", EnvironmentManagerFields())
      .Add<ActionsScript>("ActionsScript", ActionsScriptFields())
      .Add<PauseScript>("PauseScript", FieldTable<PauseScript>().Add("pausePanel", &PauseScript::pausePanel, Read::EntityAt()));
}

}  // namespace registry
