/*
 * Adds the pack to the CollectableManager's pool when it is made and takes it out when it is used
 * up. Being driven into and being left behind by the convoy both end in Hide, and nothing here
 * adds the pack again. Spawn moves and shows it without touching the pool list.
 */
#include "combat/HealthPack.h"

#include <algorithm>

#include "combat/CollectableManager.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "convoy/IHealable.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"

using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

void HealthPack::Init() {
  if (CollectableManager* manager = CollectableManager::scr.get())
    manager->healthPackPool.push_back(this);
  else
    Log::Error("HealthPack: " + entity().name() + " was made without a CollectableManager in the scene; it is never placed");
  entity().SetActive(false);
}

void HealthPack::Spawn(Vec3 position) {
  node().SetPosition(position);
  entity().SetActive(true);
}

void HealthPack::Hide() {
  if (CollectableManager* manager = CollectableManager::scr.get()) std::erase(manager->healthPackPool, this);
  entity().SetActive(false);
}

void HealthPack::Update() {
  const CarManager* convoy = CarManager::scr.get();
  // Travel is along +z: a pack at z 50 stays while the convoy is at 60 and goes once it is beyond.
  if (convoy != nullptr && convoy->node().position().z > node().position().z + kPassedDistance) Hide();
}

void HealthPack::OnTriggerEnter(Collider& other) {
  if (other.entity().Get<Vantor::HealthSystem::IHealable>() == nullptr) return;
  const CollectableManager* manager = CollectableManager::scr.get();
  CarManager* convoy = CarManager::scr.get();
  if (manager != nullptr && convoy != nullptr) {
    // By index: the list is the convoy's own, and no heal changes it.
    const std::vector<Car*>& cars = convoy->carList;
    for (size_t i = 0; i < cars.size(); ++i) cars[i]->Heal(manager->healValue);
  }
  // Reached without a manager or a convoy too, so the touch uses the pack up even when nobody was
  // healed.
  Hide();
}
