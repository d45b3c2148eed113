/*
 * Each physics step moves the anchor from pointer, key and stick input, then sends the convoy's
 * cars toward their slots around it. The slots and the side limits come from the convoy manager,
 * so they must be in place before the run is switched on.
 */
#include "convoy/MovementController.h"

#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "convoy/DeltaScript.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

void MovementController::Awake() { tr = &node(); }

void MovementController::FixedUpdate() {
  if (!run) return;
  const Vec3 p = tr->position();
  targetPosition = p;
  if (leftRight) {
    const DeltaScript* delta = DeltaScript::scr.get();
    // The pointer delta is already a distance and takes no time factor; the key axis is a speed
    // and is multiplied by the step's time.
    float x = p.x + (delta != nullptr ? delta->deltaX : 0.0f) * _leftRigtSpeed +
              SteerAxis() * keySteerSpeed * Time::deltaTime();
    if (x < currentLimit.x)
      x = currentLimit.x;
    else if (x > currentLimit.y)
      x = currentLimit.y;
    targetPosition.x = x;
  }
  targetPosition.z = p.z + Time::deltaTime() * _forwardSpeed;
  tr->SetPosition(targetPosition);
  // Must come after SetPosition, because the slots are computed from the anchor's current
  // position.
  FollowMovement();
}

float MovementController::KeyAxis() {
  float axis = 0.0f;
  if (Input::GetKey(Key::Left) || Input::GetKey(Key::A)) axis -= 1.0f;
  if (Input::GetKey(Key::Right) || Input::GetKey(Key::D)) axis += 1.0f;
  return axis;
}

float MovementController::SteerAxis() {
  const float axis = KeyAxis() + Input::stickX();
  // A held right key (1) with the stick at 0.5 sums to 1.5 and is cut to 1; left key with the same
  // stick gives -0.5.
  return axis < -1.0f ? -1.0f : (axis > 1.0f ? 1.0f : axis);
}

void MovementController::FollowMovement() {
  CarManager* convoy = CarManager::scr.get();
  if (convoy == nullptr) return;
  const Vec3 p = tr->position();
  const std::vector<Car*>& cars = convoy->carList;
  const std::vector<Vec3>& slots = convoy->carPositionList;
  // A car without a slot (a formation table shorter than the convoy) stays put.
  const size_t count = cars.size() < slots.size() ? cars.size() : slots.size();
  for (size_t i = 0; i < count; ++i) {
    // Slots are offsets, so adding the anchor gives world positions; the aim point lies zOffset
    // further along +z.
    const Vec3 slot = slots[i] + p;
    cars[i]->Move(slot, slot + Vec3(0, 0, 1) * zOffset, followSpeed, rotationSpeed,
                  static_cast<float>(i) * kStartDelayPerCar);
  }
}
