#pragma once

#include "platform/input/PointerEventData.h"

// The pointer reactions a behaviour can take part in: derive from the interface
// next to Behaviour and override its one call. The event system looks for them
// on the entity under the pointer and then on its parents; every enabled
// behaviour of the first entity that has one hears the event. The seven
// interfaces are one call each, so they share this header.
//
// Order for one press: OnPointerDown; once the pointer has moved past the drag
// threshold, OnBeginDrag then OnDrag (again on every move); at release
// OnPointerUp, then either OnPointerClick (no drag, released over the element
// that was pressed) or OnDrop (on what is under the pointer) then OnEndDrag.

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  // The primary button went down over this entity (or a child without a handler).
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // The button that went down over this entity went up, wherever the pointer is now.
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // Pressed and released over this entity without a drag in between; after OnPointerUp.
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  // The pointer pressed on this entity has just moved past the drag threshold.
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // Every pointer move while this entity is dragged, the first right after OnBeginDrag.
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  // The drag of this entity is over (release or lost focus); after OnDrop.
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  // A drag was released over this entity; data.dragged is what was dragged.
  virtual void OnDrop(const PointerEventData& data) = 0;
};
