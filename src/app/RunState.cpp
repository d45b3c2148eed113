/*
 * Takes a snapshot of the running game from the objects that own each value, then prints it as one
 * line. The phase is worked out afresh on every call from the run flag, the game manager and the
 * end panels. Of gathers the rest around it, leaves a default where the object behind a value is
 * absent, and feeds the digest last, once those values are settled. Describe works from the
 * snapshot alone and does not go back to the game.
 */
#include "app/RunState.h"

#include <cstdio>

#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "convoy/CarTypeNames.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "garage/CellObject.h"
#include "garage/MergeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/StateDigest.h"
#include "platform/math/Mathf.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

using StandardAssets::SA;

namespace {

// Being in the panel list is not enough: the holder's entity and its parents must be active too.
bool Shown(const PanelManager& panels, PanelType type) {
  for (const PanelTypeHolder* holder : panels.allPanels())
    if (holder != nullptr && holder->panelType == type && holder->entity().activeInHierarchy()) return true;
  return false;
}

// The order of the tests decides: a run in progress hides an end panel that is still up, and win
// is looked for before lose.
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

// The cars the player has now: the convoy's during a run, the grid's otherwise.
std::string CarsOf() {
  std::string names;
  auto add = [&names](int type) {
    if (!names.empty()) names += ' ';
    names += CarTypeName(type);
  };
  using Vantor::CarSystem::Car;
  using Vantor::CarSystem::CarManager;
  const CarManager* convoy = CarManager::scr.get();
  // In a run without a convoy manager this falls through to the grid.
  if (SA::IsGame() && convoy != nullptr) {
    for (const Car* car : convoy->carList)
      if (car != nullptr) add(static_cast<int>(car->carType));
  } else if (const MergeManager* grid = MergeManager::scr.get()) {
    for (const CellObject* token : grid->objects)
      if (const Car* car = token != nullptr ? token->entity().Get<Car>() : nullptr; car != nullptr && token->entity().activeInHierarchy())
        add(static_cast<int>(car->carType));
  }
  return names.empty() ? "none" : names;
}

}  // namespace

const char* RunState::Phase() { return PhaseOf(); }

RunState RunState::Of(const Engine& engine) {
  RunState s;
  s.phase = Phase();
  const StandardAssets::SaveData* save = SA::SaveData.value().get();
  s.coins = save != nullptr ? save->coins : 0;
  s.level = Mathf::NextSaturated(SA::GetLevel());
  s.cars = CarsOf();
  if (LevelSpawnManager::scr.exists()) s.levelTemplate = LevelSpawnManager::scr->levelName;
  if (const auto* convoy = Vantor::CarSystem::CarManager::scr.get()) s.distance = convoy->node().position().z;
  // Adding, dropping or reordering a field here changes the digest of an unchanged game.
  StateDigest digest;
  digest.AddText(s.phase);
  digest.AddInt(s.coins);
  digest.AddInt(s.level);
  digest.AddMillimetres(s.distance);
  digest.AddParts(engine);
  s.digest = digest.value();
  return s;
}

std::string RunState::Describe() const {
  char driven[32];
  // An extreme distance is cut to 31 characters instead of overrunning the buffer.
  std::snprintf(driven, sizeof driven, "%.1f", static_cast<double>(distance));
  const std::string played = levelTemplate > 0 ? " (Level " + std::to_string(levelTemplate) + ")" : "";
  return "phase " + phase + ", coins " + std::to_string(coins) + ", level " + std::to_string(level) + played + ", cars " + cars +
         ", driven " + driven + " m, digest=" + StateDigest::Hex(digest);
}
