/*
 * Lays an element out in its parent's rectangle and keeps its anchored position and its node's
 * local position in step. Adopt reads a direct node move back in, and WriteNode pushes the stored
 * position out; both record what they saw in written_, which is how a later outside move is
 * recognised. Both measure from reference_, the anchor point found at the last layout.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/ui/InterfaceRoot.h"

UiRect::UiRect() { InterfaceRoot::MarkStructureChanged(); }
UiRect::~UiRect() { InterfaceRoot::MarkStructureChanged(); }

void UiRect::Adopt() const {
  Vec3 local = node().localPosition();
  Vec2 now{local.x, local.y};
  // Exact comparison: any write by someone else counts as a move.
  if (hasWritten_ && now.x == written_.x && now.y == written_.y) return;
  // With the reference at x 100, a node moved to 130 gets anchored x 30.
  anchoredPosition_ = now - reference_;
  written_ = now;
  hasWritten_ = true;
}

void UiRect::WriteNode() {
  Vec2 target = reference_ + anchoredPosition_;
  Vec3 local = node().localPosition();
  // The node is written only when x or y differ, and its own z is passed back unchanged.
  if (!hasWritten_ || local.x != target.x || local.y != target.y) node().SetLocalPosition({target.x, target.y, local.z});
  written_ = target;
  hasWritten_ = true;
}

Vec2 UiRect::anchoredPosition() const {
  Adopt();
  return anchoredPosition_;
}

Vec2 UiRect::offsetMin() const { return anchoredPosition() - Vec2::Scale(sizeDelta_, pivot_); }

Vec2 UiRect::offsetMax() const { return anchoredPosition() + Vec2::Scale(sizeDelta_, Vec2::one() - pivot_); }

void UiRect::SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
void UiRect::SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
}

void UiRect::SetPivot(Vec2 pivot) { pivot_ = pivot; }
void UiRect::SetSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }

void UiRect::SetAnchoredPosition(Vec2 position) {
  Adopt();
  anchoredPosition_ = position;
  WriteNode();
}

void UiRect::SetOffsetMin(Vec2 offset) {
  // Reading offsetMin() adopts any direct node move first, so the shift starts from the current
  // place. With pivot 0.5 and width 100, a shift of 10 gives width 90 and moves the pivot by 5,
  // leaving the right edge at 50.
  Vec2 shift = offset - offsetMin();
  sizeDelta_ -= shift;
  anchoredPosition_ += Vec2::Scale(shift, Vec2::one() - pivot_);
  WriteNode();
}

void UiRect::SetOffsetMax(Vec2 offset) {
  Vec2 shift = offset - offsetMax();
  sizeDelta_ += shift;
  anchoredPosition_ += Vec2::Scale(shift, pivot_);
  WriteNode();
}

Vec2 UiRect::AnchorReference(const Rect& parent) const {
  Vec2 origin{parent.x, parent.y};
  Vec2 lo = origin + Vec2::Scale(anchorMin_, parent.size());
  Vec2 hi = origin + Vec2::Scale(anchorMax_, parent.size());
  // For a parent from x -100 to 100, anchors 0.5 and 1 span 0 to 100, and pivot 0.25 gives 25.
  return lo + Vec2::Scale(hi - lo, pivot_);
}

Rect UiRect::OwnRect(const Rect& parent) const {
  Vec2 span = Vec2::Scale(anchorMax_ - anchorMin_, parent.size());
  // A negative size (offsets crossing over) draws and hits nothing.
  Vec2 size{std::max(0.0f, span.x + sizeDelta_.x), std::max(0.0f, span.y + sizeDelta_.y)};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect UiRect::Resolve(const Rect& parent) {
  // Adopt has to run before reference_ changes: a moved node's position is relative to the old
  // anchor point, and subtracting the new one would shift the element whenever the parent resized.
  Adopt();
  reference_ = AnchorReference(parent);
  WriteNode();
  return OwnRect(parent);
}

Rect UiRect::ParentRect() const {
  for (const Node* n = node().parent(); n != nullptr; n = n->parent()) {
    const Entity& e = n->entity();
    if (const InterfaceRoot* root = e.Get<InterfaceRoot>()) return root->rect();
    if (const UiRect* r = e.Get<UiRect>()) return r->rect();
    // An entity without a rectangle spans its parent's: look further up.
  }
  return {};
}

Rect UiRect::rect() const {
  if (const InterfaceRoot* root = Get<InterfaceRoot>()) return root->rect();
  return OwnRect(ParentRect());
}
