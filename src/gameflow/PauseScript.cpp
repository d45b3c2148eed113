/*
 * Tracks a pause with two flags and the time scale it interrupted. Update lets a frame cause at
 * most one change, and Pause, Resume and QuitToGarage check the flags themselves, so buttons may
 * call them directly. Once quitting_ is set nothing here clears it, and further input is ignored
 * until the scene ends.
 */
#include "gameflow/PauseScript.h"

#include "convoy/CarManager.h"
#include "framework/SA.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

using StandardAssets::SA;

namespace {

bool Shown(const PanelManager& panels, PanelType type) {
  for (const PanelTypeHolder* holder : panels.allPanels())
    if (holder->panelType == type && holder->entity().activeSelf()) return true;
  return false;
}

}  // namespace

void PauseScript::Start() {
  if (pausePanel != nullptr) pausePanel->SetActive(false);
}

void PauseScript::Update() {
  if (quitting_) return;
  // A run does not go on behind another window.
  if (Input::GetFocusLost() && !paused_ && SA::IsGame()) {
    Pause();
    return;
  }
  if (!Input::GetKeyDown(Key::Escape)) return;
  if (paused_) {
    Resume();
    return;
  }
  if (SA::IsGame()) {
    Pause();
    return;
  }
  PanelManager* panels = PanelManager::manager.get();
  if (panels == nullptr) return;
  if (Shown(*panels, PanelType::settings))
    panels->MenuPanel();
  else if (Shown(*panels, PanelType::menu))
    panels->SettingsPanel();
}

void PauseScript::Pause() {
  // The paused_ test also protects timeScaleBefore_: a second pause would store the stopped scale
  // of 0, and Resume would then leave the game standing still.
  if (paused_ || !SA::IsGame()) return;
  paused_ = true;
  timeScaleBefore_ = Time::timeScale();
  Time::SetTimeScale(0.0f);
  if (pausePanel != nullptr) pausePanel->SetActive(true);
}

void PauseScript::Resume() {
  if (!paused_ || quitting_) return;
  paused_ = false;
  Time::SetTimeScale(timeScaleBefore_);
  if (pausePanel != nullptr) pausePanel->SetActive(false);
}

void PauseScript::QuitToGarage() {
  if (!paused_ || quitting_) return;
  // Game time stays stopped behind the fade; the scene's end gives it back.
  quitting_ = true;
  // The cars go into the save data before SA::Save writes it. paused_ stays true through the quit,
  // which is what makes OnDestroy restore the time scale.
  if (Vantor::CarSystem::CarManager* convoy = Vantor::CarSystem::CarManager::scr.get()) convoy->Save();
  SA::Save();
  SA::SetIsGame(false);
  SA::ReloadScene(1);
}

void PauseScript::OnDestroy() {
  if (paused_) Time::SetTimeScale(timeScaleBefore_);
}
