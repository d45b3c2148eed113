#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"

class Node;
struct Template;

// The scene's enemy and boss templates and what all runners share: the speed
// they run at before the convoy catches up, how far ahead of the convoy they
// then keep pace, and the look-ahead for obstacles that makes every enemy
// swerve together.
class EnemyManager : public Behaviour {
 public:
  // The value is the index into enemyTemplates.
  enum class EnemyType : int32_t { Enemy1 = 0, Enemy2 = 1, Enemy3 = 2, Enemy4 = 3, Enemy5 = 4, Enemy6 = 5 };
  // Values up to Boss6 index bossTemplates; None is a level without a boss.
  enum class BossType : int32_t { Boss1 = 0, Boss2 = 1, Boss3 = 2, Boss4 = 3, Boss5 = 4, Boss6 = 5, None = 6 };

  static inline SceneSingleton<EnemyManager> scr;

  std::vector<const Template*> enemyTemplates;  // by EnemyType
  std::vector<const Template*> bossTemplates;   // by BossType
  std::vector<Vec3> positionList;  // kept with the data; formations come from the convoy's table
  float speed = 0.0f;         // units per second, below the convoy's
  float followOffset = 0.0f;  // distance ahead of the convoy at which runners match its speed
  Vec2 leftRightLimit;        // dodge goals in x: .x for an obstacle right of the middle, .y otherwise
  LayerBits obstacleMask;
  float obstacleDodgeDistance = 0.0f;  // length of the look-ahead casts
  bool dodge = false;        // an obstacle lies ahead this frame
  float dodgeTarget = 0.0f;  // x goal while dodging, before each enemy's own formation x

  // The template of a type; none for a type the list does not hold (and for BossType::None).
  const Template* GetTemplate(EnemyType type) const;
  const Template* GetTemplate(BossType type) const;

  // The seven look-ahead lanes, one unit apart, centred on the road.
  static constexpr int kLanes = 3;  // on each side of the middle
  static constexpr float kLaneRadius = 1.0f;

 protected:
  void Awake() override;
  // The look-ahead, every frame, run or not: the node moves to followOffset
  // ahead of the convoy and casts each lane forward.
  void Update() override;

 private:
  Node* tr = nullptr;
  RaycastHit hit;
  float obstacleX = 0.0f;  // x of the last obstacle seen; kept between frames
};
