/*
 * While the game is running, looks at intervals for objects of layerMask within radius and sets
 * the convoy's canAttack by whether it found one; between looks the flag is left alone.
 */
#include "combat/EnemyTrigger.h"

#include "convoy/CarManager.h"
#include "framework/SA.h"
#include "geometry/Utils.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

using StandardAssets::SA;
using Vantor::CarSystem::CarManager;

void EnemyTrigger::Awake() { found.reserve(kFound); }

void EnemyTrigger::Update() {
  if (!SA::IsGame()) return;
  t += Time::deltaTime();
  if (t <= interval) return;
  // Restarts from zero, dropping the excess: with an interval of 0.1 and frames of 0.03, looks
  // come every 0.12.
  t = 0.0f;
  Utils::GetClosestObjects(node().position(), radius, layerMask, found);
  if (CarManager* convoy = CarManager::scr.get()) convoy->canAttack = !found.empty();
}
