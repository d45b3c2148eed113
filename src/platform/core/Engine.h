#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Subsystem.h"

class Behaviour;
class Entity;
class Node;
class Scene;
struct Template;

// The engine: owns every entity, the scenes, the clock, the routines, the
// subsystems and every engine-local value (the registries of cameras,
// renderers, emitters, lines and interface roots, the resources, the scene
// singletons: see EngineLocal.h, SceneSingleton.h), and runs one frame per Step.
//
// Behaviours reach their engine through their entity. Static entry points that
// have no entity at hand (Time, Physics, Resources, Camera::main, Screen,
// Random, the singletons …) use the current engine: the one running a
// behaviour's hook (in its Step, or when a behaviour wakes, is enabled,
// disabled or destroyed, or starts a routine, or in its teardown), else the
// newest engine alive. An app has one engine, so that is simply the engine;
// tests may make several, one after the other or side by side, and each
// starts clean. Code outside any hook that works on an engine which is not the
// newest names it explicitly (EngineLocal::in, PhysicsWorld::Of).
//
// The current engine is per thread: an engine is made, stepped and destroyed
// on one thread, and engines on different threads run at the same time
// without seeing each other. Everything a run changes lives in its engine
// (EngineLocal, SceneSingleton, EngineEvent); what stays process-wide is
// either set before any engine runs (the log's sink) or only read.
//
// One frame, in order:
//   1. a requested scene load happens; new behaviours get Start before their
//      first FixedUpdate or Update;
//   2. fixed steps while the scaled-time accumulator holds fixedDeltaTime: every
//      FixedUpdate, then each subsystem's FixedStep (physics, triggers);
//   3. each subsystem's FrameInput (pointer, keys, pointer events);
//   4. every Update, then the routines whose wait is over;
//   5. every LateUpdate, each subsystem's FrameEnd (drawing), deferred destroys.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; Get stops the process with a message when there is none.
  static Engine& Get();
  static Engine* Current() { return stepping_ != nullptr ? stepping_ : newest_; }

  // Runs one frame of unscaledDeltaSeconds real time (capped at 1/3 s).
  void Step(float unscaledDeltaSeconds);

  // Entities. Outside a build, a new entity is live at once (behaviours added to
  // it wake as they are added); inside one, it wakes when the build ends.
  Entity& CreateEntity(std::string name, Node* parent = nullptr);
  Entity& CreateEntityIn(Scene& scene, std::string name, Node* parent = nullptr);
  // Builds a template's tree under parent (or at the root of the active scene)
  // and wakes it. The root is named after the template.
  Entity& Instantiate(const Template& recipe, Node* parent = nullptr);
  // Marks the entity (and its descendants) for destruction at the end of the frame.
  void Destroy(Entity& entity);
  void Destroy(Behaviour& behaviour);
  // Destroys at once: hooks run now and the entity leaves every lookup; its
  // memory is released at the end of the frame, so callers up the stack stay valid.
  void DestroyImmediate(Entity& entity);
  void DestroyImmediate(Behaviour& behaviour);
  // Moves a root entity into the persistent scene, so it survives scene changes.
  void DontDestroyOnLoad(Entity& entity);

  // Nested Begin/EndBuild: entities created in between wake together at the end.
  void BeginBuild();
  void EndBuild();

  // Lookups over live entities (creation order).
  Entity* Find(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const;
  template <class T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const;
  // Every entity in creation order; slots of destroyed ones are null until the
  // end of the frame.
  const std::vector<std::unique_ptr<Entity>>& entities() const { return owned_; }

  SceneManager& scenes() { return scenes_; }

  // Subsystems, owned by the engine and stepped in the order added.
  template <class T>
  T& AddSubsystem(std::unique_ptr<T> subsystem) {
    T& ref = *subsystem;
    subsystems_.push_back(std::move(subsystem));
    static_cast<Subsystem&>(ref).Attached(*this);
    return ref;
  }
  template <class T>
  T* FindSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Settings the app's window loop honours.
  int targetFrameRate = -1;
  int vSyncCount = 1;

  // Clock state behind the Time facade.
  struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
  };
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Engine-local storage behind EngineLocal and SceneSingleton.
  std::unique_ptr<engine_local::Box>& LocalBox(size_t slot);
  // Drops every engine-local value (the resources among them), so that the next
  // use starts from the declared start as in a new engine: for an engine that
  // only loads data, used again for the next load. It holds no entity and no
  // subsystem then (they may point into the values); with one, the process stops
  // with a message.
  void ClearLocals();
  void* SingletonAt(size_t slot);
  bool ClaimSingleton(size_t slot, Behaviour& owner, void* object, const char* typeName);
  void TakeOverSingleton(size_t slot, Behaviour& owner, void* object);

  // Routines (see Routine.h); used by Behaviour.
  RoutineHandle StartRoutine(Behaviour& owner, Routine::Handle handle);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(const Behaviour& owner);
  RoutineScheduler& routines() { return routines_; }

 private:
  friend class Behaviour;
  friend class Entity;
  friend class SceneManager;

  Entity& NewEntity(Scene* scene, std::string name, Node* parent);
  void RegisterBehaviour(Behaviour& behaviour);
  void Wake(Behaviour& behaviour);
  void Enable(Behaviour& behaviour);
  void Disable(Behaviour& behaviour);
  void ActivationChanged(const std::vector<Entity*>& changed, bool nowActive);
  // Scratch lists for activation changes, one per nesting level (a hook may
  // activate other entities while a change is being handed out).
  std::vector<Entity*>& BorrowEntityList();
  void ReturnEntityList() { --scratchDepth_; }
  void RunPendingStarts();
  void DestroyTree(Entity& entity);
  void Retire(Behaviour& behaviour);
  void SweepDestroyed();
  void UnloadScene(Scene& scene);

  // A singleton slot's box, made on first use.
  engine_local::Box& SingletonBoxAt(size_t slot);
  void ReleaseSingletons(const Behaviour& owner);

  // The newest engine alive on this thread; each remembers the one that was
  // newest before it.
  static thread_local Engine* newest_;
  // The engine running hooks on this thread (innermost), if any.
  static thread_local Engine* stepping_;
  Engine* older_ = nullptr;

  // Engine-local values by slot; the singleton slots among them, for clearing.
  // Declared first, so they outlive everything a teardown hook could touch.
  std::vector<std::unique_ptr<engine_local::Box>> locals_;
  std::vector<size_t> singletonSlots_;

  Clock clock_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;

  // Every entity, owned, in creation order; destroyed ones wait in the graveyard
  // until the end of the frame.
  std::vector<std::unique_ptr<Entity>> owned_;
  std::vector<std::unique_ptr<Entity>> graveyard_;
  std::vector<std::unique_ptr<Behaviour>> behaviourGraveyard_;
  // Every behaviour in attach order; destroyed slots become null until the sweep.
  std::vector<Behaviour*> behaviours_;
  // The same order, per frame hook, holding only the behaviours whose type
  // declares that hook: a frame visits what has something to run.
  std::vector<Behaviour*> hookLists_[Behaviour::kFrameHooks];
  std::vector<Behaviour*> pendingStart_;
  std::vector<Entity*> pendingDestroy_;
  std::vector<Behaviour*> pendingBehaviourDestroy_;
  std::vector<Entity*> unborn_;
  std::vector<std::unique_ptr<std::vector<Entity*>>> scratchLists_;
  static constexpr int kScratchDepthReserved = 8;
  static constexpr size_t kScratchListReserved = 256;  // entities of one change (a car and its parts)
  size_t scratchDepth_ = 0;
  int buildDepth_ = 0;
  bool needsSweep_ = false;

  RoutineScheduler routines_;
};

#include "platform/core/Entity.h"

template <class T>
T* Engine::FindFirst(bool includeInactive) const {
  for (auto& e : owned_)
    if (e != nullptr && (includeInactive || e->activeInHierarchy()))
      if (T* t = e->Get<T>()) return t;
  return nullptr;
}

template <class T>
void Engine::FindAll(std::vector<T*>& out, bool includeInactive) const {
  for (auto& e : owned_)
    if (e != nullptr && (includeInactive || e->activeInHierarchy())) e->GetAll<T>(out);
}
