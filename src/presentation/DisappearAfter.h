#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

class LegacyAnimation;
class Node;
class PhysicsBody;

// Removes an object some time after it was switched on: it waits, optionally
// shrinks it to nothing (optionally letting the physics bodies below it move
// freely, as a ragdoll), then switches it off. An object switched on again (from
// a pool) disappears again.
class DisappearAfter : public Behaviour {
 public:
  // Start disappearing whenever the entity is switched on.
  bool runWhenEnabled = true;
  // Seconds of game time before the shrink.
  float delay = 2.0f;
  // Free the bodies below when started on enable.
  bool hasRagdoll = false;
  bool shrink = true;
  float shrinkTime = 0.25f;
  // The node that shrinks; the object's own node when not set.
  Node* pivot = nullptr;

  // Ignored while a run is under way or the object is switched off.
  void Run(float delaySeconds) { Run(delaySeconds, false, 0.0f, false); }
  void Run(float delaySeconds, bool shrinkFirst, float shrinkSeconds) {
    Run(delaySeconds, shrinkFirst, shrinkSeconds, false);
  }
  void Run(float delaySeconds, bool shrinkFirst, float shrinkSeconds, bool disableRagdoll);
  bool running() const { return running_; }

 protected:
  // Caches the node, body and animation player, then runs when runWhenEnabled.
  void OnEnable() override;
  // A run cut short by switching the entity off ends as a finished one does:
  // the body moves under physics again and the animation plays again.
  void OnDisable() override;

 private:
  Routine RunRoutine(float delaySeconds, bool shrinkFirst, float shrinkSeconds, bool disableRagdoll);
  // The last step of a run: body back to physics, animation back on.
  void Finish();
  Node& Pivot() const { return pivot != nullptr ? *pivot : *tr; }

  bool running_ = false;
  bool setUp_ = false;  // the shrink's set-up has touched the body and the animation
  Node* tr = nullptr;
  PhysicsBody* rb = nullptr;
  LegacyAnimation* anim = nullptr;
  float t = 0.0f;
  float e = 0.0f;
  Vec3 startScale;
  std::vector<PhysicsBody*> bodies_;  // reused: the ragdoll's bodies
};
