#include "app/RunState.h"

#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/StateDigest.h"
#include "platform/math/Mathf.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

using StandardAssets::SA;

namespace {

bool Shown(const PanelManager& panels, PanelType type) {
  for (const PanelTypeHolder* holder : panels.allPanels())
    if (holder != nullptr && holder->panelType == type && holder->entity().activeInHierarchy()) return true;
  return false;
}

const char* PhaseOf() {
  if (SA::IsGame()) return "run";
  if (!GameManager::instance.exists()) return "boot";
  // Between runs the end panels tell how the last one went.
  if (const PanelManager* panels = PanelManager::manager.get()) {
    if (Shown(*panels, PanelType::win)) return "win";
    if (Shown(*panels, PanelType::lose)) return "lose";
  }
  return "menu";
}

}  // namespace

RunState RunState::Of(const Engine& engine) {
  RunState s;
  s.phase = PhaseOf();
  const StandardAssets::SaveData* save = SA::SaveData.value().get();
  s.coins = save != nullptr ? save->coins : 0;
  s.level = Mathf::NextSaturated(SA::GetLevel());
  StateDigest digest;
  digest.AddText(s.phase);
  digest.AddInt(s.coins);
  digest.AddInt(s.level);
  digest.AddParts(engine);
  s.digest = digest.value();
  return s;
}

std::string RunState::Describe() const {
  return "phase " + phase + ", coins " + std::to_string(coins) + ", level " + std::to_string(level) +
         ", digest=" + StateDigest::Hex(digest);
}
