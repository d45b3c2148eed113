/*
 * Attaches behaviours, resolves child paths and keeps each entity's effective active state in step
 * with its parents. SetActive and a re-parented Node both end in PropagateActivation, which
 * collects the entities that flipped and hands them to the engine in one call.
 */
#include "platform/core/Entity.h"

#include "platform/core/Engine.h"

Entity::Entity(Engine& engine, Scene* scene, std::string name)
    : engine_(&engine), scene_(scene), name_(std::move(name)), node_(*this) {}

Entity::~Entity() = default;

void Entity::Attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.entity_ = this;
  behaviours_.push_back(std::move(behaviour));
  engine_->RegisterBehaviour(b);
  // While the entity is still being built, inactive or tearing down, the behaviour is registered
  // but not woken here.
  if (born_ && activeInHierarchy_ && !tearingDown_) engine_->Wake(b);
}

void Entity::RefreshActiveInHierarchy(std::vector<Entity*>& changed) {
  const Node* p = node_.parent();
  bool now = activeSelf_ && (p == nullptr || p->entity().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below keeps its state too
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (Node* c : node_.children()) c->entity().RefreshActiveInHierarchy(changed);
}

void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  PropagateActivation();
}

void Entity::OnParentChanged() {
  if (node_.parent() != nullptr && !tearingDown_) scene_ = node_.parent()->entity().scene_;
  PropagateActivation();
}

void Entity::PropagateActivation() {
  // Pooled entities are shown and hidden during a run: the list of entities that
  // changed comes from the engine's reusable buffers, not the heap.
  std::vector<Entity*>& changed = engine_->BorrowEntityList();
  RefreshActiveInHierarchy(changed);
  // Every collected entity flipped to the same state as this one, so one flag describes the whole
  // list.
  if (!changed.empty()) engine_->ActivationChanged(changed, activeInHierarchy_);
  engine_->ReturnEntityList();
}

// Takes the first name match at each level without backtracking. "a/b" finds a, then b under it;
// an empty path returns this entity.
Entity* Entity::FindChild(std::string_view path) const {
  const Entity* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Entity* next = nullptr;
    for (Node* c : at->node_.children())
      if (c->entity().name_ == part) {
        next = &c->entity();
        break;
      }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Entity*>(at);
}
