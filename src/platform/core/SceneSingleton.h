#pragma once

#include <cstddef>
#include <typeinfo>

#include "platform/core/EngineLocal.h"

class Behaviour;

// The one behaviour of its type in a scene that others reach statically
// (`PanelManager::manager`, `GameManager::instance` …):
//
//   class PanelManager : public Behaviour {
//    public:
//     static inline SceneSingleton<PanelManager> manager;
//    protected:
//     void Awake() override { manager.Set(*this); }
//   };
//
//   PanelManager::manager->MenuPanel();             // there must be one
//   if (PanelManager* m = PanelManager::manager.get()) …  // there may be none
//
// Set at creation (Awake) by the behaviour itself; cleared by the engine when
// that behaviour is destroyed, so nothing points into an unloaded scene. With
// Set the first one stays while it lives: a second one is refused with an error
// that names the type (Set returns false). A type whose rule is "the most
// recently created one is the active one" calls SetNewest instead: each new one
// takes the reference over, and when the one referred to is destroyed the
// reference is empty (it never goes back to an older one, nor dangles). The
// storage is per engine, like an EngineLocal: Set and SetNewest register in the
// behaviour's own engine, get() and the operators read the current engine's,
// and two engines never see each other's.
//
// Reading through -> or * when none exists is a programming fault: the process
// stops with a message naming the type and the fix. get() and exists() are for
// code that may legitimately run without one.
namespace engine_local {

// The registered object of a singleton slot in the current engine, or nullptr
// (none, or no engine at all).
void* SingletonIn(size_t slot);
// Registers object (owned by behaviour) in the behaviour's engine; logs and
// refuses a second one while the first lives.
bool ClaimSingleton(size_t slot, Behaviour& owner, void* object, const std::type_info& type);
// Registers object (owned by behaviour) in the behaviour's engine in place of
// any other.
void TakeOverSingleton(size_t slot, Behaviour& owner, void* object);
[[noreturn]] void MissingSingleton(const std::type_info& type);

}  // namespace engine_local

template <class T>
class SceneSingleton {
 public:
  SceneSingleton() : slot_(engine_local::NextSlot()) {}
  SceneSingleton(const SceneSingleton&) = delete;
  SceneSingleton& operator=(const SceneSingleton&) = delete;

  // Called from the behaviour's Awake. False (and an error logged) when another
  // one of the type is already registered and alive.
  bool Set(T& behaviour) {
    return engine_local::ClaimSingleton(slot_, behaviour, static_cast<void*>(&behaviour), typeid(T));
  }
  // Called from the behaviour's Awake where the newest one is the active one:
  // takes the reference over from a live one.
  void SetNewest(T& behaviour) { engine_local::TakeOverSingleton(slot_, behaviour, static_cast<void*>(&behaviour)); }

  T* get() const { return static_cast<T*>(engine_local::SingletonIn(slot_)); }
  bool exists() const { return get() != nullptr; }
  T& operator*() const { return Require(); }
  T* operator->() const { return &Require(); }

 private:
  T& Require() const {
    T* t = get();
    if (t == nullptr) engine_local::MissingSingleton(typeid(T));
    return *t;
  }
  size_t slot_;
};
