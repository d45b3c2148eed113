/*
 * Moves an obstacle between the ObstacleManager's pool and the road. Spawn takes it out and clears
 * both flags; Break sets breaked_ and Update sets inPool_, so breaking whole and giving back each
 * happen at most once per placing.
 */
#include "combat/Obstacle.h"

#include <algorithm>

#include "combat/Breakable.h"
#include "convoy/CarManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

using Vantor::CarSystem::CarManager;

void Obstacle::Init() {
  if (ObstacleManager* manager = ObstacleManager::scr.get())
    manager->obstaclePool.push_back(this);
  else
    Log::Error("Obstacle: " + entity().name() + " was made without an ObstacleManager in the scene; it is never placed");
  breakables_.clear();
  entity().GetAllInChildren(breakables_);
  for (Breakable* piece : breakables_) piece->SetPoisitons();
  entity().SetActive(false);
}

void Obstacle::Spawn(Vec3 position) {
  // Finds nothing if the obstacle was already taken out; otherwise it keeps the pool from handing
  // out an obstacle that stands on the road.
  if (ObstacleManager* manager = ObstacleManager::scr.get()) std::erase(manager->obstaclePool, this);
  node().SetPosition(position);
  breaked_ = false;
  inPool_ = false;
  entity().SetActive(true);
  for (Breakable* piece : breakables_) piece->Fix();
}

void Obstacle::Break() {
  if (breaked_) return;
  breaked_ = true;
  for (Breakable* piece : breakables_) piece->Break();
}

void Obstacle::Update() {
  // A passed obstacle stays shown, so without this test it could be added to the pool again on
  // later frames and be listed twice.
  if (inPool_) return;
  const CarManager* convoy = CarManager::scr.get();
  ObstacleManager* manager = ObstacleManager::scr.get();
  if (convoy == nullptr || manager == nullptr) return;
  if (convoy->node().position().z > node().position().z + kPassedDistance) {
    inPool_ = true;
    // The pool was made with room for every obstacle: no allocation here.
    manager->obstaclePool.push_back(this);
  }
}
