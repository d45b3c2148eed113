/*
 * Takes behaviours through their lifecycle and runs the frame over flat lists. NewEntity and
 * RegisterBehaviour append to these lists; Wake, Enable and RunPendingStarts then bring a
 * behaviour to Awake, OnEnable and Start, after which Step calls its frame hooks. Hooks may create
 * or destroy objects while a list is being walked, so destroyed entries become null slots and the
 * objects wait in the graveyards until SweepDestroyed compacts the lists and renumbers the slots.
 * Hooks run under a CurrentFor guard, through which static entry points find the right engine.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

thread_local Engine* Engine::newest_ = nullptr;
thread_local Engine* Engine::stepping_ = nullptr;

namespace {

// Makes an engine current while it runs hooks (a Step, a behaviour waking,
// enabling, disabling or being destroyed, a routine starting, the teardown)
// and restores the outer one.
class CurrentFor {
 public:
  // The outer engine is saved before the body overwrites the slot, so guards nest like a stack: if
  // engine B wakes a behaviour while A steps, the slot goes A, B, A.
  CurrentFor(Engine*& slot, Engine* engine) : slot_(slot), outer_(slot) { slot_ = engine; }
  ~CurrentFor() { slot_ = outer_; }
  CurrentFor(const CurrentFor&) = delete;
  CurrentFor& operator=(const CurrentFor&) = delete;

 private:
  Engine*& slot_;
  Engine* outer_;
};

// The casts to this type are unchecked: a singleton's slot must not be shared with another kind of
// engine-local value.
struct SingletonBox final : engine_local::Box {
  Behaviour* owner = nullptr;
  void* object = nullptr;
};

}  // namespace

Engine::Engine() : scenes_(*this) {
  // Links this engine in at the front of the thread's list, so that Current falls back to the one
  // made last.
  older_ = newest_;
  newest_ = this;
  behaviours_.reserve(1024);
  for (auto& list : hookLists_) list.reserve(1024);
  owned_.reserve(1024);
  // Activation changes nest (a car hidden at its death puts its projectile
  // back, which hides that): lists for a few levels exist before the first frame.
  for (int depth = 0; depth < kScratchDepthReserved; ++depth) {
    // Each list sits behind its own pointer, so a borrowed reference survives growth of
    // scratchLists_.
    scratchLists_.push_back(std::make_unique<std::vector<Entity*>>());
    scratchLists_.back()->reserve(kScratchListReserved);
  }
}

Engine::~Engine() {
  // Tear everything down with its hooks, as a quitting app does; the hooks see
  // this engine as the current one.
  CurrentFor current(stepping_, this);
  // The size is read again on each turn because a teardown hook may create entities; they land at
  // the end and are destroyed too. Only roots are picked, as DestroyTree takes their descendants
  // along.
  for (size_t i = 0; i < owned_.size(); ++i)
    if (owned_[i] != nullptr && owned_[i]->node().parent() == nullptr) DestroyTree(*owned_[i]);
  routines_.FinishAll();
  subsystems_.clear();
  graveyard_.clear();
  behaviourGraveyard_.clear();
  owned_.clear();
  // Cleared after the entities and subsystems, which may still point into these values while they
  // are destroyed.
  locals_.clear();
  // Out of this thread's list of live engines, wherever it stands in it.
  for (Engine** e = &newest_; *e != nullptr; e = &(*e)->older_)
    if (*e == this) {
      *e = older_;
      return;
    }
  std::fputs("ironroad: an Engine was destroyed on another thread than the one that made it; "
             "make, step and destroy each engine on one thread\n",
             stderr);
  std::abort();
}

Engine& Engine::Get() {
  Engine* e = Current();
  if (e == nullptr) {
    std::fputs("ironroad: no Engine exists; create one before using the scene, clock, resources or services\n",
               stderr);
    std::abort();
  }
  return *e;
}

// ---- engine-local values ----------------------------------------------------

std::unique_ptr<engine_local::Box>& Engine::LocalBox(size_t slot) {
  // Grows to the highest slot asked for and leaves the gaps null: slot 5 in an empty table makes
  // six entries. Growth moves the table, so a returned reference must not be kept across a call
  // with a higher slot.
  if (slot >= locals_.size()) locals_.resize(slot + 1);
  return locals_[slot];
}

void Engine::ClearLocals() {
  if (!owned_.empty() || !graveyard_.empty() || !subsystems_.empty()) {
    std::fputs("ironroad: Engine::ClearLocals on an engine with entities or subsystems; "
               "clear only an engine that loads data\n",
               stderr);
    std::abort();
  }
  locals_.clear();
  // Must go together with the boxes: ReleaseSingletons dereferences the box of each slot listed
  // here.
  singletonSlots_.clear();
}

void* Engine::SingletonAt(size_t slot) {
  // A lookup makes no box; a slot nobody has claimed yet simply gives nullptr.
  if (slot >= locals_.size() || !locals_[slot]) return nullptr;
  return static_cast<SingletonBox&>(*locals_[slot]).object;
}

engine_local::Box& Engine::SingletonBoxAt(size_t slot) {
  std::unique_ptr<engine_local::Box>& box = LocalBox(slot);
  if (!box) {
    box = std::make_unique<SingletonBox>();
    singletonSlots_.push_back(slot);
  }
  return *box;
}

void Engine::TakeOverSingleton(size_t slot, Behaviour& owner, void* object) {
  auto& entry = static_cast<SingletonBox&>(SingletonBoxAt(slot));
  // The one replaced keeps its mark: ReleaseSingletons clears only the slots it still owns.
  entry.owner = &owner;
  entry.object = object;
  owner.holdsSingleton_ = true;
}

bool Engine::ClaimSingleton(size_t slot, Behaviour& owner, void* object, const char* typeName) {
  auto& entry = static_cast<SingletonBox&>(SingletonBoxAt(slot));
  // Claiming again by the same owner succeeds and changes nothing, so the object pointer stays the
  // first one given.
  if (entry.owner == &owner) return true;
  if (entry.owner != nullptr) {
    Log::Error(std::string("A second ") + typeName + " (on " + owner.entity().name() + ") while the one on " +
               entry.owner->entity().name() + " lives: the first stays; keep one " + typeName + " per scene");
    return false;
  }
  entry.owner = &owner;
  entry.object = object;
  owner.holdsSingleton_ = true;
  return true;
}

void Engine::ReleaseSingletons(const Behaviour& owner) {
  // One behaviour may own several slots, so the walk goes on after a match. The emptied box stays
  // in place, ready for the next claim.
  for (size_t slot : singletonSlots_) {
    auto& entry = static_cast<SingletonBox&>(*locals_[slot]);
    if (entry.owner == &owner) {
      entry.owner = nullptr;
      entry.object = nullptr;
    }
  }
}

// ---- entities -------------------------------------------------------------

Entity& Engine::NewEntity(Scene* scene, std::string name, Node* parent) {
  // A child joins its parent's scene, whichever scene the caller passed.
  if (parent != nullptr) scene = parent->entity().scene();
  auto owned = std::make_unique<Entity>(*this, scene, std::move(name));
  Entity& e = *owned;
  e.slot_ = owned_.size();
  owned_.push_back(std::move(owned));
  // Until EndBuild marks it born, activation changes pass over the entity, so no hook sees a
  // half-built tree.
  if (buildDepth_ > 0) {
    unborn_.push_back(&e);
  } else {
    e.born_ = true;
  }
  if (parent != nullptr) e.node().SetParent(parent, false);
  return e;
}

Entity& Engine::CreateEntity(std::string name, Node* parent) {
  return NewEntity(&scenes_.activeScene(), std::move(name), parent);
}

Entity& Engine::CreateEntityIn(Scene& scene, std::string name, Node* parent) {
  return NewEntity(&scene, std::move(name), parent);
}

// Inside an outer build this only raises the depth: the new tree wakes when the outermost build
// ends, and the root returned here is still asleep.
Entity& Engine::Instantiate(const Template& recipe, Node* parent) {
  BeginBuild();
  Entity& root = NewEntity(&scenes_.activeScene(), recipe.name, parent);
  if (recipe.build) recipe.build(root);
  EndBuild();
  return root;
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
  if (--buildDepth_ > 0) return;
  std::vector<Entity*> born;
  // Taken out before any hook runs, so a hook that builds something itself fills a fresh list and
  // wakes that batch in its own EndBuild.
  born.swap(unborn_);
  // The whole batch is born before the first Awake, so a hook that activates another entity of the
  // batch reaches its behaviours at once.
  for (Entity* e : born) e->born_ = true;
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Built(born);
  for (Entity* e : born) {
    // An earlier hook may have destroyed or hidden this entity. One that is merely inactive wakes
    // later, through ActivationChanged.
    if (!e->alive() || e->tearingDown_ || !e->activeInHierarchy_) continue;
    for (size_t i = 0; i < e->behaviours_.size(); ++i) Wake(*e->behaviours_[i]);
  }
}

void Engine::DontDestroyOnLoad(Entity& entity) {
  if (entity.node().parent() != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root entities: " + entity.name());
    return;
  }
  Scene* persistent = &scenes_.persistentScene();
  std::vector<Node*> stack{&entity.node()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // Descendants are rewritten too, because each entity holds its own scene and passes it on to
    // children created under it.
    n->entity().scene_ = persistent;
    for (Node* c : n->children()) stack.push_back(c);
  }
}

Entity* Engine::Find(std::string_view name, bool includeInactive) const {
  for (auto& e : owned_)
    if (e != nullptr && e->name() == name && (includeInactive || e->activeInHierarchy())) return e.get();
  return nullptr;
}

// ---- behaviour lifecycle --------------------------------------------------

void Engine::RegisterBehaviour(Behaviour& b) {
  b.slot_ = behaviours_.size();
  behaviours_.push_back(&b);
  for (int h = 0; h < Behaviour::kFrameHooks; ++h) {
    // Bit h selects list h: a type that declares only Update has the mask 0b010 and joins
    // hookLists_[1] alone.
    if ((b.frameHooks_ & (1u << h)) == 0) continue;
    b.hookSlots_[h] = hookLists_[h].size();
    hookLists_[h].push_back(&b);
  }
}

void Engine::Wake(Behaviour& b) {
  if (b.awake_ || !b.alive()) return;
  CurrentFor current(stepping_, this);
  // Set before the hook, so that a nested activation change cannot run Awake a second time.
  b.awake_ = true;
  b.Awake();
  // Awake may have disabled, hidden or destroyed its own object, so the state is checked afresh:
  // after SetEnabled(false) in Awake, OnEnable does not follow.
  if (b.alive() && b.enabled_ && b.entity_->activeInHierarchy_ && !b.entity_->tearingDown_) Enable(b);
}

void Engine::Enable(Behaviour& b) {
  if (b.live_ || !b.alive()) return;
  CurrentFor current(stepping_, this);
  // Set before OnEnable, so that a SetEnabled(false) inside the hook finds the behaviour live and
  // runs its OnDisable.
  b.live_ = true;
  // The queued mark keeps a behaviour that is switched off and on again before its Start from
  // entering the list twice.
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    pendingStart_.push_back(&b);
  }
  b.OnEnable();
}

void Engine::Disable(Behaviour& b) {
  if (!b.live_) return;
  CurrentFor current(stepping_, this);
  // Cleared first, so that a nested disable from within OnDisable returns early.
  b.live_ = false;
  b.OnDisable();
}

void Engine::ActivationChanged(const std::vector<Entity*>& changed, bool nowActive) {
  for (Entity* e : changed) {
    // A hook further up may have changed or destroyed this entity meanwhile.
    if (!e->alive() || !e->born_ || e->tearingDown_ || e->activeInHierarchy_ != nowActive) continue;
    for (size_t i = 0; i < e->behaviours_.size(); ++i) {
      Behaviour& b = *e->behaviours_[i];
      if (!b.alive()) continue;
      if (nowActive) {
        // Wake goes on to Enable by itself, so a first activation needs only this call.
        if (!b.awake_)
          Wake(b);
        else if (b.enabled_)
          Enable(b);
      } else {
        Disable(b);
        // Runs even for a behaviour that was already disabled. SetEnabled(false) alone goes
        // through Disable, which does not stop routines.
        StopRoutines(b);
      }
    }
  }
}

std::vector<Entity*>& Engine::BorrowEntityList() {
  // Loans must be returned in reverse order, since returning only lowers the depth. A ninth nested
  // change exceeds the eight lists made up front and adds one, which is kept for later use.
  if (scratchDepth_ == scratchLists_.size()) {
    scratchLists_.push_back(std::make_unique<std::vector<Entity*>>());
    scratchLists_.back()->reserve(kScratchListReserved);
  }
  std::vector<Entity*>& list = *scratchLists_[scratchDepth_++];
  list.clear();
  return list;
}

void Engine::RunPendingStarts() {
  // A Start may enable further behaviours; they join the end of the list and start in this same
  // pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (b == nullptr) continue;
    b->startQueued_ = false;
    // One that was disabled meanwhile is queued again when it is next enabled.
    if (b->started_ || !b->live_) continue;
    b->started_ = true;
    b->Start();
  }
  pendingStart_.clear();
}

// ---- destruction ----------------------------------------------------------

void Engine::Destroy(Entity& entity) {
  if (entity.destroyRequested_ || !entity.alive()) return;
  entity.destroyRequested_ = true;
  pendingDestroy_.push_back(&entity);
}

void Engine::Destroy(Behaviour& behaviour) {
  if (behaviour.destroyQueued_ || !behaviour.alive()) return;
  behaviour.destroyQueued_ = true;
  pendingBehaviourDestroy_.push_back(&behaviour);
}

void Engine::DestroyImmediate(Entity& entity) {
  // An entity already queued by Destroy may still be destroyed here; the sweep then finds it no
  // longer alive and passes over it.
  if (!entity.alive() || entity.tearingDown_) return;
  DestroyTree(entity);
}

void Engine::Retire(Behaviour& b) {
  // The last step of both ways to destroy a behaviour, after OnDestroy, so the hook still has its
  // routines, subscriptions and singletons. List entries are set to null instead of erased, which
  // keeps the indices of loops in progress valid.
  StopRoutines(b);
  b.subscriptions_.clear();
  if (b.holdsSingleton_) ReleaseSingletons(b);
  if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) behaviours_[b.slot_] = nullptr;
  for (int h = 0; h < Behaviour::kFrameHooks; ++h) {
    std::vector<Behaviour*>& list = hookLists_[h];
    // For a hook the type does not declare, hookSlots_ stays 0; the identity test keeps that from
    // clearing the behaviour that really holds slot 0.
    if (b.hookSlots_[h] < list.size() && list[b.hookSlots_[h]] == &b) list[b.hookSlots_[h]] = nullptr;
  }
  if (b.startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
  b.Expire();
  needsSweep_ = true;
}

void Engine::DestroyImmediate(Behaviour& b) {
  if (!b.alive()) return;
  CurrentFor current(stepping_, this);
  // Marked first, so that a Destroy from one of its own hooks does not queue it again.
  b.destroyQueued_ = true;
  Disable(b);
  if (b.awake_) b.OnDestroy();
  Retire(b);
  auto& list = b.entity_->behaviours_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &b) {
      // Kept in the graveyard because one of this behaviour's own hooks may be further up the call
      // stack.
      behaviourGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

void Engine::DestroyTree(Entity& root) {
  CurrentFor current(stepping_, this);
  std::vector<Entity*> tree;
  std::vector<Node*> stack{&root.node()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    Entity& e = n->entity();
    // This subtree is already being torn down by a call further up, which finishes it.
    if (e.tearingDown_) continue;
    e.tearingDown_ = true;
    e.destroyRequested_ = true;
    tree.push_back(&e);
    // Pushed in reverse so that they pop in child order: a root R with children A and B is listed
    // as R, A, B.
    for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(*it);
  }
  // Every OnDisable first, then every OnDestroy, parents before children.
  for (Entity* e : tree)
    for (size_t i = 0; i < e->behaviours_.size(); ++i) Disable(*e->behaviours_[i]);
  for (Entity* e : tree)
    for (size_t i = 0; i < e->behaviours_.size(); ++i) {
      Behaviour& b = *e->behaviours_[i];
      if (!b.alive()) continue;
      if (b.awake_) b.OnDestroy();
      Retire(b);
    }
  // Detached only after the hooks, which can thus still reach the parent. Links inside the tree
  // need no undoing.
  root.node().DetachFromParent();
  for (Entity* e : tree) {
    e->Expire();
    // Destroyed during its own build: EndBuild must not find a pointer to it.
    if (!e->born_) std::erase(unborn_, e);
    // The move leaves a null slot, so the other entities keep their indices until the sweep.
    if (e->slot_ < owned_.size() && owned_[e->slot_].get() == e) graveyard_.push_back(std::move(owned_[e->slot_]));
  }
  needsSweep_ = true;
}

void Engine::UnloadScene(Scene& scene) {
  // Entities that teardown hooks add to this scene are appended to owned_, so the loop reaches
  // their roots as well.
  for (size_t i = 0; i < owned_.size(); ++i) {
    Entity* e = owned_[i].get();
    if (e != nullptr && e->scene() == &scene && e->node().parent() == nullptr) DestroyTree(*e);
  }
}

void Engine::SweepDestroyed() {
  // Deferred destroys asked for during the frame (their hooks may ask for more).
  for (size_t i = 0; i < pendingDestroy_.size(); ++i)
    if (pendingDestroy_[i]->alive()) DestroyImmediate(*pendingDestroy_[i]);
  pendingDestroy_.clear();
  for (size_t i = 0; i < pendingBehaviourDestroy_.size(); ++i)
    if (pendingBehaviourDestroy_[i]->alive()) DestroyImmediate(*pendingBehaviourDestroy_[i]);
  pendingBehaviourDestroy_.clear();

  // Freed only after both queues have been worked through, as their raw pointers may lead to
  // objects that already lie here.
  graveyard_.clear();
  behaviourGraveyard_.clear();
  if (!needsSweep_) return;
  needsSweep_ = false;
  std::erase(behaviours_, nullptr);
  // Retire finds entries by slot, so the numbers must follow the compaction: {A, null, C} becomes
  // {A, C} and C's slot goes from 2 to 1. Erasing keeps the attach order.
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
  for (int h = 0; h < Behaviour::kFrameHooks; ++h) {
    std::vector<Behaviour*>& list = hookLists_[h];
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[h] = i;
  }
  std::erase(owned_, nullptr);
  for (size_t i = 0; i < owned_.size(); ++i) owned_[i]->slot_ = i;
}

// ---- the frame ------------------------------------------------------------

namespace {

// Calls one hook on every behaviour that is live and started. Behaviours added
// meanwhile wait for the next frame (they are not started yet); destroyed ones
// leave a null slot.
template <class Fn>
void ForEachRunning(std::vector<Behaviour*>& list, Fn&& fn) {
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    // Read by index on each turn, because a hook that adds a behaviour may make the list move its
    // storage.
    Behaviour* b = list[i];
    if (b != nullptr) fn(*b);
  }
}

}  // namespace

void Engine::Step(float unscaledDeltaSeconds) {
  CurrentFor current(stepping_, this);
  // A negative delta becomes 0 and a long stall is cut, which also bounds the fixed steps one
  // frame has to catch up on.
  float dt = std::clamp(unscaledDeltaSeconds, 0.0f, Time::kMaximumDeltaTime);
  clock_.unscaledDeltaTime = dt;
  // At timeScale 0 nothing is added to the game time or the accumulator, while unscaledTime moves
  // on and Update still runs.
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += dt;
  ++clock_.frameCount;

  // 1. scene changes
  scenes_.ProcessRequests();
  RunPendingStarts();

  // 2. fixed steps
  clock_.accumulator += clock_.deltaTime;
  const double fixed = clock_.fixedDeltaTime;
  // With steps of 0.02 s, an accumulator of 0.05 s runs two and carries 0.01 s over to the next
  // frame. The 1e-9 lets a sum that rounding left just short of a step count as full. The step
  // must be above zero, or the loop would not end.
  while (clock_.accumulator + 1e-9 >= fixed) {
    clock_.accumulator -= fixed;
    clock_.fixedTime += fixed;
    clock_.inFixedStep = true;
    // Repeated for each step, since the previous one may have enabled behaviours that need their
    // Start before FixedUpdate.
    RunPendingStarts();
    ForEachRunning(hookLists_[static_cast<int>(Behaviour::FrameHook::Fixed)], [](Behaviour& b) {
      // Tested at the moment of the call, because an earlier hook in this pass may have disabled
      // the behaviour.
      if (b.live_ && b.started_) b.FixedUpdate();
    });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FixedStep(clock_.fixedDeltaTime);
    clock_.inFixedStep = false;
  }

  // 3. input
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FrameInput();

  // 4. Update and routines
  RunPendingStarts();
  ForEachRunning(hookLists_[static_cast<int>(Behaviour::FrameHook::Update)], [](Behaviour& b) {
    if (b.live_ && b.started_) b.Update();
  });
  // After every Update, so resumed routines see this frame's results, and before LateUpdate, which
  // sees theirs.
  routines_.ResumeReady(clock_.frameCount, clock_.time, clock_.unscaledTime);

  // 5. LateUpdate, drawing, destroys
  ForEachRunning(hookLists_[static_cast<int>(Behaviour::FrameHook::Late)], [](Behaviour& b) {
    // A behaviour added during Update has not started yet, so its first LateUpdate comes in the
    // next frame.
    if (b.live_ && b.started_) b.LateUpdate();
  });
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FrameEnd();
  SweepDestroyed();
}

// ---- routines -------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine::Handle handle) {
  // The routine runs up to its first wait inside this call, so its code needs this engine to be
  // current.
  CurrentFor current(stepping_, this);
  return routines_.Start(owner, handle);
}
void Engine::StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }
void Engine::StopRoutines(const Behaviour& owner) { routines_.StopAll(owner); }
