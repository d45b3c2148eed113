#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"

// The rectangle of an interface element, laid out inside its parent's.
//
// The anchors are fractions of the parent's rectangle (0,0 its bottom-left,
// 1,1 its top-right): anchorMin and anchorMax span the anchor area, which the
// element covers exactly when sizeDelta is zero. The pivot is the point of the
// element (as a fraction of its own size) that sits at anchoredPosition from the
// anchor area's point at the same fraction. The edge offsets are the distances
// of the element's corners from the anchor area's corners.
//
// The node carries the result: each layout writes the node's local x and y (the
// pivot's place in the parent's units, origin at the parent's pivot); z, the
// rotation and the scale stay the node's. Moving the node directly (a coin icon
// flying to its counter, a number placed at a screen point) moves the element:
// the next layout reads the new local position back as anchoredPosition,
// relative to where the anchors put the element when it was last laid out.
// Before the first layout, the node's local position counts as anchoredPosition.
//
// An entity under an interface root without a UiRect is laid out over its
// parent's whole rectangle and keeps its node as it is.
class UiRect : public Behaviour {
 public:
  UiRect();
  ~UiRect() override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  // Corner offsets: bottom-left from the anchor area's bottom-left, top-right
  // from its top-right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;

  // Changing the anchors, pivot or size keeps anchoredPosition (the element
  // moves with its anchors); the node follows at the next layout. Setting the
  // position or an offset moves the node at once.
  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetSizeDelta(Vec2 sizeDelta);
  void SetAnchoredPosition(Vec2 position);
  // Moves one corner and keeps the other where it is.
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);

  // The element's rectangle in its node's units, origin at the pivot, resolved
  // against its parents now (a lookup up the hierarchy: for set-up and tests;
  // the frame's layout keeps its own results).
  Rect rect() const;

 private:
  friend class InterfaceRoot;

  // Takes a direct move of the node as the new anchoredPosition.
  void Adopt() const;
  // Lays the element out in its parent's rectangle: writes the node's local x, y
  // and returns its own rectangle.
  Rect Resolve(const Rect& parent);
  Rect OwnRect(const Rect& parent) const;
  // The anchor area's pivot point in the parent's rectangle.
  Vec2 AnchorReference(const Rect& parent) const;
  void WriteNode();
  // The parent's rectangle, looked up now.
  Rect ParentRect() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  mutable Vec2 anchoredPosition_;
  // Where the anchors put the element at the last layout, and the node's local
  // x, y as last written or read.
  Vec2 reference_;
  mutable Vec2 written_;
  mutable bool hasWritten_ = false;
};
