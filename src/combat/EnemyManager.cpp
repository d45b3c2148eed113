/*
 * Looks up runner templates and decides once per frame, for all enemies, whether to swerve and to
 * which side. Update places this node ahead of the convoy, casts along the lanes, and leaves the
 * result in dodge and dodgeTarget, which each Enemy reads in its FixedUpdate.
 */
#include "combat/EnemyManager.h"

#include "convoy/CarManager.h"
#include "platform/core/Node.h"
#include "platform/physics/Physics.h"

using Vantor::CarSystem::CarManager;

void EnemyManager::Awake() {
  scr.Set(*this);
  tr = &node();
}

const Template* EnemyManager::GetTemplate(EnemyType type) const {
  const auto i = static_cast<size_t>(type);
  return i < enemyTemplates.size() ? enemyTemplates[i] : nullptr;
}

const Template* EnemyManager::GetTemplate(BossType type) const {
  if (type == BossType::None) return nullptr;
  const auto i = static_cast<size_t>(type);
  return i < bossTemplates.size() ? bossTemplates[i] : nullptr;
}

void EnemyManager::Update() {
  // Cleared first, so a frame without a hit, or without a convoy, ends the swerve.
  dodge = false;
  const CarManager* convoy = CarManager::scr.get();
  if (convoy == nullptr) return;
  const Vec3 convoyPosition = convoy->node().position();
  // x is held at 0, so the lanes cover -3 to 3 of the road wherever the convoy is sideways.
  tr->SetPosition({0.0f, convoyPosition.y, convoyPosition.z + followOffset});
  const Vec3 origin = tr->position();
  // Left to right: a later lane's hit overwrites an earlier one, so the
  // rightmost blocked lane decides.
  for (int lane = -kLanes; lane <= kLanes; ++lane) {
    if (!Physics::SphereCast(origin + Vec3(static_cast<float>(lane), 0.0f, 0.0f), kLaneRadius, Vec3::forward(),
                             obstacleDodgeDistance, obstacleMask, hit))
      continue;
    dodge = true;
    obstacleX = hit.node != nullptr ? hit.node->position().x : hit.point.x;
  }
  // An obstacle at x = 2 selects leftRightLimit.x; one at 0 or -2 selects leftRightLimit.y.
  dodgeTarget = obstacleX > 0.0f ? leftRightLimit.x : leftRightLimit.y;
}
