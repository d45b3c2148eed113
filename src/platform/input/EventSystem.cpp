/*
 * Drives one pointer's gesture from press to release and calls the handlers on the entities
 * involved. Press fixes the targets, Move may turn the press into a drag, and Release sends the
 * closing events and calls Reset. All handlers receive the same data_, so its fields are refreshed
 * before the calls that depend on them. Targets are held weakly and read again for each call,
 * because an earlier handler may have destroyed them.
 */
#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Entity.h"
#include "platform/input/PointerHandlers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/InterfaceRoot.h"

namespace {

// Every enabled behaviour of the entity that implements the handler hears the
// call. Index loop: a handler may add behaviours or destroy the entity.
template <class Handler, class Call>
void Execute(Entity* entity, const PointerEventData& data, Call call) {
  // Null is expected: a target may not have been found at the press, or may have died since.
  if (entity == nullptr) return;
  const auto& list = entity->behaviours();
  for (size_t i = 0; i < list.size() && entity->alive(); ++i) {
    Behaviour* b = list[i].get();
    if (!b->alive() || !b->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(b)) (h->*call)(data);
  }
}

// One enabled behaviour implementing any one of the listed handlers is enough.
template <class... Handlers>
bool HasHandler(const Entity& entity) {
  for (const auto& b : entity.behaviours())
    if (b->alive() && b->isActiveAndEnabled() && ((dynamic_cast<Handlers*>(b.get()) != nullptr) || ...)) return true;
  return false;
}

// The first entity, from the one hit up through its parents, with one of the handlers.
template <class... Handlers>
Entity* FindTarget(const PointerEventData::Hit& hit) {
  // An element that is not interactable gives no target, and its parents are not tried either.
  if (!hit.interactable) return nullptr;
  for (Node* n = hit.entity != nullptr ? &hit.entity->node() : nullptr; n != nullptr; n = n->parent()) {
    Entity& e = n->entity();
    if (e.activeInHierarchy() && HasHandler<Handlers...>(e)) return &e;
  }
  return nullptr;
}

}  // namespace

// At 240 dpi the factor is 2.5, so 10 becomes 25 pixels; below 96 dpi the factor stays 1.
float EventSystem::dragThreshold() const { return pixelDragThreshold * std::max(1.0f, Screen::dpi() / 96.0f); }

Entity* EventSystem::pressedEntity() const { return pressed_ ? pressedEntity_.get() : nullptr; }
Entity* EventSystem::draggedEntity() const { return dragging_ ? dragTarget_.get() : nullptr; }

bool EventSystem::Raycast(Vec2 screen, PointerEventData::Hit& hit) const {
  // Cleared first, so a miss leaves no entity from an earlier raycast behind.
  hit = {};
  InterfaceRoot::Hit ui;
  if (InterfaceRoot::RaycastTopmost(screen, ui)) {
    hit.entity = ui.entity;
    hit.root = ui.root;
    hit.point = ui.worldPoint;
    hit.distance = ui.distance;
    hit.interactable = ui.item->interactable;
    return true;
  }
  // No element takes the pointer: the nearest collider the main camera sees
  // along its ray through the pointer.
  const Camera* cam = Camera::main();
  if (cam == nullptr || PhysicsWorld::current() == nullptr) return false;
  RaycastHit rh;
  if (!Physics::Raycast(cam->ScreenPointToRay(screen), cam->farClipPlane, cam->cullingMask, rh)) return false;
  hit.entity = &rh.collider->entity();
  hit.collider = rh.collider;
  hit.point = rh.point;
  hit.normal = rh.normal;
  hit.distance = rh.distance;
  return true;
}

void EventSystem::Move(Vec2 position) {
  // Also keeps Release, which calls Move, from repeating OnDrag when the pointer has not travelled
  // since the last event.
  if (position.x == lastPosition_.x && position.y == lastPosition_.y) return;
  data_.delta = position - lastPosition_;
  data_.position = position;
  lastPosition_ = position;
  if (!pressed_) return;

  if (!dragging_ && dragTarget_.alive()) {
    float threshold = dragThreshold();
    // Measured from the press position, so slow drift adds up. With a threshold of 10, an offset
    // of (6, 8) gives 100 >= 100 and starts the drag.
    if ((position - data_.pressPosition).sqrMagnitude() >= threshold * threshold) {
      dragging_ = true;
      data_.dragging = true;
      data_.dragged = dragTarget_.get();
      Raycast(position, data_.hit);
      Execute<IBeginDragHandler>(dragTarget_.get(), data_, &IBeginDragHandler::OnBeginDrag);
    }
  }
  // Not an else: the move that begins a drag also sends its first OnDrag, unless OnBeginDrag
  // destroyed the target.
  if (dragging_ && dragTarget_.alive()) {
    Raycast(position, data_.hit);
    data_.dragged = dragTarget_.get();
    Execute<IDragHandler>(dragTarget_.get(), data_, &IDragHandler::OnDrag);
  }
}

void EventSystem::Press(Vec2 position) {
  data_.delta = position - lastPosition_;
  data_.position = position;
  data_.pressPosition = position;
  lastPosition_ = position;
  data_.dragging = false;
  data_.dragged = nullptr;
  Raycast(position, data_.hit);
  // Kept apart because data_.hit is overwritten by later raycasts.
  data_.pressHit = data_.hit;
  data_.pressed = data_.hit.entity;

  pressed_ = true;
  dragging_ = false;
  pressedEntity_ = data_.hit.entity;
  // Each target is searched separately, so a child may take the click while its parent takes the
  // drag. All are resolved before the first handler runs, as it may change the hierarchy.
  downTarget_ = FindTarget<IPointerDownHandler>(data_.hit);
  upTarget_ = FindTarget<IPointerUpHandler>(data_.hit);
  clickTarget_ = FindTarget<IPointerClickHandler>(data_.hit);
  dragTarget_ = FindTarget<IBeginDragHandler, IDragHandler, IEndDragHandler>(data_.hit);
  Execute<IPointerDownHandler>(downTarget_.get(), data_, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::Release(Vec2 position, bool cancelled) {
  if (!pressed_) return;
  // This last move can itself cross the threshold, making the release end a drag instead of a
  // click.
  if (!cancelled) Move(position);
  data_.position = position;
  data_.pressed = pressedEntity_.get();
  // Needed even after Move, which raycasts only for a drag.
  if (!cancelled) Raycast(position, data_.hit);

  Execute<IPointerUpHandler>(upTarget_.get(), data_, &IPointerUpHandler::OnPointerUp);
  // A cancelled release still sends OnPointerUp and OnEndDrag, but neither click nor drop.
  if (!cancelled) {
    if (!dragging_) {
      Entity* click = clickTarget_.get();
      // Compares the handlers found, not the entities hit, so releasing over another child of the
      // same click target still counts.
      if (click != nullptr && FindTarget<IPointerClickHandler>(data_.hit) == click)
        Execute<IPointerClickHandler>(click, data_, &IPointerClickHandler::OnPointerClick);
    } else {
      data_.dragged = dragTarget_.get();
      Execute<IDropHandler>(FindTarget<IDropHandler>(data_.hit), data_, &IDropHandler::OnDrop);
    }
  }
  if (dragging_) {
    data_.dragged = dragTarget_.get();
    Execute<IEndDragHandler>(dragTarget_.get(), data_, &IEndDragHandler::OnEndDrag);
  }
  // Comes last so that handlers above still see the press and drag state.
  Reset();
}

void EventSystem::Reset() {
  pressed_ = false;
  dragging_ = false;
  data_.dragging = false;
  data_.dragged = nullptr;
  data_.pressed = nullptr;
  pressedEntity_.reset();
  downTarget_.reset();
  upTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
}
