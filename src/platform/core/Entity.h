#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class Engine;
class Scene;

// A scene object: a name, a layer (0..31), an active flag, one Node and the
// behaviours attached to it, which it owns. Entities are made by the Engine
// (CreateEntity, Instantiate) and destroyed through it.
class Entity final : public Object {
 public:
  Entity(Engine& engine, Scene* scene, std::string name);
  ~Entity() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }

  Node& node() { return node_; }
  const Node& node() const { return node_; }

  // Own flag, and own flag together with every parent's.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Propagates OnEnable / OnDisable down the hierarchy as the effective state changes.
  void SetActive(bool active);

  // Attaches a new behaviour. On a live entity that is active in the hierarchy
  // its Awake and OnEnable run before this returns.
  template <class T, class... A>
  T& Add(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    if constexpr (!std::is_final_v<T>) static_cast<Behaviour&>(*owned).frameHooks_ = BehaviourHooks<T>::Mask();
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  // Lookups. Interfaces (abstract classes a behaviour also derives from) are
  // found the same way. Meant for set-up, not for every frame.
  template <class T>
  T* Get() const {
    for (auto& b : behaviours_)
      if (!b->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetAll(std::vector<T*>& out) const {
    for (auto& b : behaviours_)
      if (!b->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
  }
  // This entity first, then its descendants depth first; inactive ones only on request.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (Node* c : node_.children())
      if (T* t = c->entity().GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetAll<T>(out);
    for (Node* c : node_.children()) c->entity().GetAllInChildren<T>(out, includeInactive);
  }
  // This entity first, then its parents.
  template <class T>
  T* GetInParent(bool includeInactive = false) const {
    for (const Node* n = &node_; n != nullptr; n = n->parent()) {
      const Entity& e = n->entity();
      if (!includeInactive && !e.activeInHierarchy_) continue;
      if (T* t = e.Get<T>()) return t;
    }
    return nullptr;
  }

  // A direct child by name, or a path of names separated by '/'.
  Entity* FindChild(std::string_view path) const;
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // True once Destroy has been asked for (the entity still exists until the end
  // of the frame) or it has been destroyed.
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend class Node;

  void Attach(std::unique_ptr<Behaviour> behaviour);
  void OnParentChanged();
  void PropagateActivation();
  void RefreshActiveInHierarchy(std::vector<Entity*>& changed);

  Engine* engine_;
  Scene* scene_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool born_ = false;  // false while a template or scene is still being built
  bool destroyRequested_ = false;
  bool tearingDown_ = false;
  size_t slot_ = 0;  // index in the engine's entity list
  Node node_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T>
T* Behaviour::Get() const {
  return entity_->Get<T>();
}
