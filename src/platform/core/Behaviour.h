#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Collider;
class Entity;
class Node;

// A piece of game logic attached to an entity. The frame loop calls its hooks:
//   Awake          once, when it is attached to a live entity that is active in
//                  the hierarchy, or when its entity first becomes so; before
//                  OnEnable. A template's or scene's behaviours wake only after
//                  the whole tree is built, in creation order.
//   OnEnable       after Awake, and whenever it becomes enabled and active again.
//   Start          once, before its first Update (or FixedUpdate), when enabled.
//   FixedUpdate    every fixed step (0.02 s of game time), before the physics step.
//   OnTriggerEnter when another collider starts to overlap a trigger of either entity,
//                  after the physics step.
//   Update         every frame, after input.
//   LateUpdate     every frame, after every Update and the routines.
//   OnDisable      when it is disabled or its entity leaves the active hierarchy,
//                  and before OnDestroy.
//   OnDestroy      once, when it or its entity is destroyed (only if it woke).
// A disabled behaviour, or one on an inactive entity, gets no frame hooks.
class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  Entity& entity() const { return *entity_; }
  Node& node() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an entity that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* Get() const;

  // Starts a routine owned by this behaviour: it runs now up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Ties a subscription to this behaviour: it ends when the behaviour is destroyed.
  void Own(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class Entity;
  friend class TriggerTracker;

  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // between an OnEnable and its OnDisable
  bool destroyQueued_ = false;
  bool holdsSingleton_ = false;  // registered in a SceneSingleton
  size_t slot_ = 0;  // index in the engine's behaviour list
  std::vector<Subscription> subscriptions_;
};

// Behaviour::Get needs the whole Entity; every user of a behaviour gets it.
#include "platform/core/Entity.h"  // IWYU pragma: export
