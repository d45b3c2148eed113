#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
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
// A disabled behaviour, or one on an inactive entity, gets no frame hooks. The
// loop visits, for each of FixedUpdate, Update and LateUpdate, only the
// behaviours whose type declares it (see BehaviourHooks below), in attach order.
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
  template <class T>
  friend struct BehaviourHooks;

  // The frame hooks a behaviour's type declares. The loop keeps a list per hook
  // and visits only the behaviours that have something to run in it.
  enum class FrameHook : uint8_t { Fixed, Update, Late };
  static constexpr int kFrameHooks = 3;
  static constexpr uint8_t kEveryFrameHook = 0b111;
  static constexpr uint8_t Bit(FrameHook h) { return static_cast<uint8_t>(1u << static_cast<unsigned>(h)); }

  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // between an OnEnable and its OnDisable
  bool destroyQueued_ = false;
  bool holdsSingleton_ = false;  // registered in a SceneSingleton
  size_t slot_ = 0;  // index in the engine's behaviour list
  uint8_t frameHooks_ = kEveryFrameHook;  // set by Entity::Add from the type
  size_t hookSlots_[kFrameHooks] = {};    // indices in the engine's per-hook lists
  std::vector<Subscription> subscriptions_;
};

// Which frame hooks T declares, itself or through a base class between it and
// Behaviour. A type whose hooks cannot be seen from here (a final class, or
// hooks declared private) counts as declaring all of them, which is always safe.
template <class T>
struct BehaviourHooks : T {
  template <class M>
  static constexpr bool Declared(M) {
    return !std::is_same_v<M, void (Behaviour::*)()>;
  }
  static constexpr uint8_t Mask() {
    using H = Behaviour::FrameHook;
    uint8_t mask = 0;
    if constexpr (requires { &BehaviourHooks::FixedUpdate; }) {
      if (Declared(&BehaviourHooks::FixedUpdate)) mask |= Behaviour::Bit(H::Fixed);
    } else {
      mask |= Behaviour::Bit(H::Fixed);
    }
    if constexpr (requires { &BehaviourHooks::Update; }) {
      if (Declared(&BehaviourHooks::Update)) mask |= Behaviour::Bit(H::Update);
    } else {
      mask |= Behaviour::Bit(H::Update);
    }
    if constexpr (requires { &BehaviourHooks::LateUpdate; }) {
      if (Declared(&BehaviourHooks::LateUpdate)) mask |= Behaviour::Bit(H::Late);
    } else {
      mask |= Behaviour::Bit(H::Late);
    }
    return mask;
  }
};

// Behaviour::Get needs the whole Entity; every user of a behaviour gets it.
#include "platform/core/Entity.h"  // IWYU pragma: export
