#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "ui/PanelType.h"

class PanelTypeHolder;

// Switches the panels of the game scene by type. Showing a type activates the
// entity of the first holder of that type found, hiding it deactivates it.
// Panels are found once, before the first frame, among the PanelManager's own
// root hierarchy (inactive ones included), and are never created or destroyed here.
class PanelManager : public Behaviour {
 public:
  static inline SceneSingleton<PanelManager> manager;

  // On the first holder of the type; warns "SA: Panel not found: <type>" when none.
  void Activate(PanelType panelType, bool activate);
  void DisableAll();
  void MenuPanel();
  void GamePanel();
  void WinPanel();
  void LosePanel();
  void SettingsPanel();
  void DevPanel();
  // Button handlers.
  void StartGame();
  void NextScene();
  void ReloadScene(const std::string& unused);

  const std::vector<PanelTypeHolder*>& allPanels() const { return allPanels_; }

 protected:
  void Awake() override;
  // Discovery, everything hidden, then the menu state.
  void Start() override;

 private:
  void InitGameScenePanels();
  void GetAllPanels();
  std::vector<PanelTypeHolder*> allPanels_;
};
