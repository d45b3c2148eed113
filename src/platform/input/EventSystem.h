#pragma once

#include "platform/core/Object.h"
#include "platform/input/PointerEventData.h"
#include "platform/math/Vec2.h"

class Entity;

// Turns the primary pointer into press, release, click, drag and drop events.
// The target of a press is the topmost interface element under the pointer that
// is a pointer target (see InterfaceRoot::RaycastTopmost); when no element takes
// the pointer, the nearest collider hit by the main camera's ray through it. An
// element that takes the pointer blocks everything under it, even if nothing on
// it handles the event (a fade overlay swallows touches this way).
//
// Per press, in order: OnPointerDown on the first entity (the one hit, then its
// parents) that has an IPointerDownHandler. When the pointer then moves at least
// dragThreshold() pixels from where it went down and the pressed entity (or a
// parent) has a drag handler, that entity is dragged: OnBeginDrag, then OnDrag
// on every move. At release: OnPointerUp on the pressed entity's up handler;
// without a drag, OnPointerClick if the click handler under the pointer is the
// one that was under it at the press; after a drag, OnDrop on what is under the
// pointer, then OnEndDrag. One object is dragged at a time (there is one pointer).
//
// Owned and driven by the InputSystem during the input phase of a frame.
class EventSystem {
 public:
  // Drag threshold in pixels at 96 dpi; denser screens scale it up so a finger
  // moves the same physical distance (10 px at 96 dpi, about 42 px at 400 dpi).
  float pixelDragThreshold = 10.0f;
  float dragThreshold() const;

  // The pointer as the handlers last saw it.
  const PointerEventData& pointer() const { return data_; }
  bool isPressed() const { return pressed_; }
  bool isDragging() const { return dragging_; }
  // The entity pressed (or dragged) now; nullptr when none or destroyed.
  Entity* pressedEntity() const;
  Entity* draggedEntity() const;
  // The last pointer event landed on an interface element.
  bool IsPointerOverInterface() const { return data_.hit.isInterface(); }

  // What is under a screen point, as the events see it. Lays nothing out: the
  // input phase has done that for the frame.
  bool Raycast(Vec2 screen, PointerEventData::Hit& hit) const;

 private:
  friend class InputSystem;

  // In the order the InputSystem was fed; Move is a no-op when the position has
  // not changed since the last event.
  void Move(Vec2 position);
  void Press(Vec2 position);
  void Release(Vec2 position, bool cancelled);
  void Reset();

  PointerEventData data_;
  Vec2 lastPosition_;
  bool pressed_ = false;
  bool dragging_ = false;
  // Targets fixed at the press; weak because a handler may destroy them.
  Weak<Entity> pressedEntity_;
  Weak<Entity> downTarget_;
  Weak<Entity> upTarget_;
  Weak<Entity> clickTarget_;
  Weak<Entity> dragTarget_;
};
