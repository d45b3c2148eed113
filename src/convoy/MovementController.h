#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

class Node;

// Drives the convoy anchor: every physics step while `run` is set it moves the
// anchor forward at a constant speed and, while `leftRight` is set, sideways by
// the pointer delta within `currentLimit`; then it has every car of the convoy
// follow its formation slot (Car::Move). On a desktop the left and right arrows
// (or A and D) and a game controller's left stick steer as a finger would, at
// up to `keySteerSpeed`, within the same limits.
class MovementController : public Behaviour {
 public:
  bool run = false;
  bool leftRight = false;
  Node* tr = nullptr;  // the anchor, taken at creation
  // Entry n - 1: (lowest x, highest x) of the anchor for a convoy of n cars in
  // formation mode. Set in the template data.
  std::vector<Vec2> limits;
  float _forwardSpeed = 0.0f;   // world units per second
  float _leftRigtSpeed = 0.0f;  // anchor travel per unit of pointer delta
  Vec2 currentLimit;            // (lowest x, highest x) allowed now; set by the convoy
  float xOffset = 0.0f;         // mean start x of the cars in keep-start-position mode
  Vec3 targetPosition;          // the anchor position of the current step
  float zOffset = 0.0f;         // how far ahead of its slot each car aims
  float rotationSpeed = 0.0f;   // turning factor handed to every car
  float followSpeed = 0.0f;     // following factor handed to every car
  float keySteerSpeed = 0.0f;   // anchor travel per second with a steering key held; set in the template data

  float forwardSpeed() const { return _forwardSpeed; }
  float leftRightSpeed() const { return _leftRigtSpeed; }

  void Run(bool b) { run = b; }
  void LeftRight(bool b) { leftRight = b; }
  // Every car i follows slot i of the convoy, starting i x 0.1 s after the others.
  void FollowMovement();

  static constexpr float kStartDelayPerCar = 0.1f;

  // -1 with left or A held, +1 with right or D, 0 with both or neither.
  static float KeyAxis();
  // The keys and the stick together, -1..1: a key held the way the stick
  // already leans steers no faster than the key alone.
  static float SteerAxis();

 protected:
  void Awake() override;
  void FixedUpdate() override;
};
