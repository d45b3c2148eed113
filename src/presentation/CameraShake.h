#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Vec3.h"

class Node;

// A short shake of a camera that dies away: for durationSeconds of real time
// after Shake (a pause does not freeze it), the camera's node is pushed along
// its own right and up axes by up to `amplitude`, swinging `frequency` times a
// second and shrinking to nothing by the end. The swing is a fixed pattern, so
// a replayed game shakes the same way and the game's random sequence is not
// touched.
//
// Order: the push is put on in LateUpdate and taken off again in this
// behaviour's next FixedUpdate or Update, before any LateUpdate. A follow that
// eases in LateUpdate and comes earlier in the list (the game scene's camera
// rig, made before the scene's effects) therefore always eases from the
// camera's own pose, never from the pushed one; a follow in Update or in a
// fixed step does too when this behaviour was made before it. Taking the push
// off restores the node's local position as it was before, bit for bit, unless
// something else has moved the node since (then that move stands). When the
// shake ends, or the behaviour is disabled, the camera is left exactly at its
// own pose.
class CameraShake : public Behaviour {
 public:
  // The node shaken; none: the main camera's, taken when a shake begins.
  Node* target = nullptr;
  float durationSeconds = 0.35f;
  float amplitude = 0.25f;  // world units at the start of the shake
  float frequency = 20.0f;  // swings per second

  // Starts a shake, or starts the current one over at full strength.
  void Shake();
  bool isShaking() const { return shaking_; }

 protected:
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Takes the node to shake: the target, else the main camera's. False (and
  // one line logged) when there is none.
  bool Aim();
  void TakeOff();
  Vec3 Push(float elapsedSeconds) const;

  Weak<Entity> shaken_;  // the entity of the node being shaken, to notice it gone
  Vec3 ownLocalPosition_;
  Vec3 pushedLocalPosition_;
  bool pushed_ = false;
  bool shaking_ = false;
  float elapsed_ = 0.0f;
};
