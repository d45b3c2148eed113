/*
 * Prepares the grid before the convoy loads, because the saved cars are put back onto its cells;
 * without a grid it stops before loading them.
 */
#include "gameflow/GarageStart.h"

#include "convoy/CarManager.h"
#include "garage/MergeManager.h"
#include "platform/core/Log.h"

void GarageStart::Start() {
  MergeManager* grid = MergeManager::scr.get();
  if (grid == nullptr) {
    Log::Error("GarageStart: no merge grid in the scene; the garage stays empty");
    return;
  }
  grid->PrepareGrid(gridSize);
  if (auto* convoy = Vantor::CarSystem::CarManager::scr.get())
    convoy->Load();
  else
    Log::Error("GarageStart: no convoy manager in the scene; the saved cars stay in the save");
}
