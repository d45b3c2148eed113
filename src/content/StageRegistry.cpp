/*
 * Tells the component registry which fields of the stage director, enemies, triggers and bosses a
 * data file may set, and how each value is read and bounded. AddStagesAndEnemies is the way in: it
 * hands the registry a name and, for components with settable fields, a field table. The two
 * larger tables come from helper functions, which build on the small readers for enemy types, boss
 * types and the grid size.
 */
#include "combat/Boss.h"
#include "combat/BossWeapon.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyTrigger.h"
#include "combat/LevelManager.h"
#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "platform/effects/HitFlash.h"

namespace registry {

namespace {

ValueReader<EnemyManager::EnemyType> EnemyType() {
  using E = EnemyManager::EnemyType;
  return Read::Choice<E>({{"Enemy1", E::Enemy1}, {"Enemy2", E::Enemy2}, {"Enemy3", E::Enemy3},
                          {"Enemy4", E::Enemy4}, {"Enemy5", E::Enemy5}, {"Enemy6", E::Enemy6}});
}

// Unlike the enemy reader, this one also accepts "None", so a file can say outright that a level
// has no boss.
ValueReader<EnemyManager::BossType> BossType() {
  using B = EnemyManager::BossType;
  return Read::Choice<B>({{"Boss1", B::Boss1}, {"Boss2", B::Boss2}, {"Boss3", B::Boss3}, {"Boss4", B::Boss4},
                          {"Boss5", B::Boss5}, {"Boss6", B::Boss6}, {"None", B::None}});
}

// The garage grid as [columns, rows], 1 to 10 of each. A car takes two
// neighbouring cells of one column, so a grid needs at least two rows to hold one.
ValueReader<Vec2> GridSize() {
  return [](FieldSource& s, Vec2& out) {
    Vec2 size;
    if (!s.Vector2(size, 1, 10)) return false;
    bool roomForACar = true;
    float rows = 0;
    // Vector2 holds both elements to the same range, so the list is walked again to hold index 1,
    // the rows, to at least 2. [3, 1] passes the first check and is refused here; [1, 2] passes
    // both.
    s.List(
        2, [](size_t) {},
        [&](FieldSource& element, size_t i) {
          if (i == 1) roomForACar = element.Number(rows, 2, 10);
        });
    if (!roomForACar) return false;
    // Written only after both checks, so a refused grid leaves the caller's value as it was.
    out = size;
    return true;
  };
}

// A stage is the list of its enemies' types, in formation order:
// {"enemyTypes": ["Enemy1", "Enemy2"]}. A stage larger than the convoy's
// formation table is refused with its level.
FieldTable<LevelManager> LevelManagerFields() {
  using S = LevelManager::Stage;
  static const FieldTable<S> stage =
      FieldTable<S>().Add("enemyTypes", &S::enemyTypes, Read::ListOf(EnemyType(), LevelManager::kMostEnemiesPerStage));
  // An obstacleSpacing of 0 is refused, as its range starts at 0.1, while spawnDistance may be 0.
  return FieldTable<LevelManager>()
      .Add("stages", &LevelManager::stages, Read::ListOf(Read::RecordOf(stage), 100))
      .Add("bossType", &LevelManager::bossType, BossType())
      .Add("spawnDistance", &LevelManager::spawnDistance, Read::Number(0, 1000))
      .Add("obstacleSpacing", &LevelManager::obstacleSpacing, Read::Number(0.1f, 3600))
      .Add("gridSize", &LevelManager::gridSize, GridSize());
}

FieldTable<EnemyManager> EnemyManagerFields() {
  // Each template list takes at most six names, matching the six enemy types and the six bosses
  // besides "None". followOffset and leftRightLimit may be negative; speed and
  // obstacleDodgeDistance may not.
  return FieldTable<EnemyManager>()
      .Add("enemyTemplates", &EnemyManager::enemyTemplates, Read::ListOf(Read::TemplateName(), 6))
      .Add("bossTemplates", &EnemyManager::bossTemplates, Read::ListOf(Read::TemplateName(), 6))
      .Add("positionList", &EnemyManager::positionList, Read::ListOf(Position(), 64))
      .Add("speed", &EnemyManager::speed, Read::Number(0, 1000))
      .Add("followOffset", &EnemyManager::followOffset, Read::Number(-kFar, kFar))
      .Add("leftRightLimit", &EnemyManager::leftRightLimit, Read::Vector2(-kFar, kFar))
      .Add("obstacleMask", &EnemyManager::obstacleMask, Layers())
      .Add("obstacleDodgeDistance", &EnemyManager::obstacleDodgeDistance, Read::Number(0, kFar));
}

}  // namespace

// The stage director, enemies, boss: one line per behaviour, with the fields a template may set.
void AddStagesAndEnemies(ComponentRegistry& r) {
  // Health starts at 1, so a file cannot give an enemy or boss zero health, while a reward of 0 is
  // accepted.
  r.Add<LevelManager>("LevelManager", LevelManagerFields())
      .Add<EnemyManager>("EnemyManager", EnemyManagerFields())
      .Add<Enemy>("Enemy", FieldTable<Enemy>()
                               .Add("health", &Enemy::health, Read::Integer(1, 1000000))
                               .Add("reward", &Enemy::reward, Read::Integer(0, 1000000))
                               .Add("highlight", &Enemy::highlight, Read::ComponentAt<HitFlash>()))
      .Add<EnemyTrigger>("EnemyTrigger", FieldTable<EnemyTrigger>()
                                             .Add("layerMask", &EnemyTrigger::layerMask, Layers())
                                             .Add("radius", &EnemyTrigger::radius, Read::Number(0, kFar))
                                             .Add("interval", &EnemyTrigger::interval, Seconds()))
      .Add<Boss>("Boss", FieldTable<Boss>()
                             .Add("bossName", &Boss::bossName, Read::Text(kName))
                             .Add("health", &Boss::health, Read::Integer(1, 1000000))
                             .Add("highlight", &Boss::highlight, Read::ComponentAt<HitFlash>()))
      .Add<BossWeapon>("BossWeapon");
}

}  // namespace registry
