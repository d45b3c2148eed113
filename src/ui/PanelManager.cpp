/*
 * Shows and hides the game scene's panels through the PanelTypeHolder list that GetAllPanels
 * fills. Start collects the holders, hides them and opens the menu state; the state methods then
 * switch panels by type. Some states clear everything first, while GamePanel, WinPanel and
 * LosePanel change only the types they name, so their result depends on what was showing before.
 */
#include "ui/PanelManager.h"

#include "framework/SA.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "ui/PanelTypeHolder.h"

using StandardAssets::SA;

void PanelManager::Awake() { manager.Set(*this); }

void PanelManager::Start() {
  if (PanelManager* m = manager.get()) m->InitGameScenePanels();
}

void PanelManager::InitGameScenePanels() {
  GetAllPanels();
  DisableAll();
  MenuPanel();
}

void PanelManager::GetAllPanels() {
  allPanels_.clear();
  node().root()->entity().GetAllInChildren(allPanels_, true);
}

// Stops at the first match, so a second holder of the same type is reached by DisableAll alone and
// stays hidden after it.
void PanelManager::Activate(PanelType panelType, bool activate) {
  for (PanelTypeHolder* holder : allPanels_) {
    if (holder->panelType != panelType) continue;
    holder->entity().SetActive(activate);
    return;
  }
  Log::Warning(std::string("SA: Panel not found: ") + PanelTypeName(panelType));
}

void PanelManager::DisableAll() {
  for (PanelTypeHolder* holder : allPanels_) holder->entity().SetActive(false);
}

void PanelManager::MenuPanel() {
  DisableAll();
  Activate(PanelType::menu, true);
  Activate(PanelType::level, true);
  Activate(PanelType::coins, true);
}

// Level and coins are left as they were, so coming from the menu state both stay visible during
// the run.
void PanelManager::GamePanel() {
  Activate(PanelType::menu, false);
  Activate(PanelType::game, true);
}

void PanelManager::WinPanel() {
  Activate(PanelType::game, false);
  Activate(PanelType::level, false);
  Activate(PanelType::win, true);
}

void PanelManager::LosePanel() {
  Activate(PanelType::game, false);
  Activate(PanelType::level, false);
  Activate(PanelType::lose, true);
}

void PanelManager::SettingsPanel() {
  DisableAll();
  Activate(PanelType::settings, true);
}

void PanelManager::DevPanel() {
  DisableAll();
  Activate(PanelType::dev, true);
}

void PanelManager::StartGame() { SA::StartGame(true); }

void PanelManager::NextScene() { SA::ReloadScene(1); }

void PanelManager::ReloadScene(const std::string&) {
  SA::SetIsGame(false);
  SA::ReloadScene(1);
}
