#pragma once

#include <string>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace uitest {

using Journal = std::vector<std::string>;

// Where an element sits in its parent.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100.0f, 100.0f};
};

// Spanning the parent, less sizeDelta (negative shrinks).
inline Placement Stretched(Vec2 sizeDelta = {}) {
  Placement p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  p.size = sizeDelta;
  return p;
}

// An element with a rectangle and an image (unless image is false).
inline Entity& Element(Engine& engine, Node& parent, std::string name, const Placement& p, bool image = true) {
  Entity& e = engine.CreateEntity(std::move(name), &parent);
  UiRect& r = e.Add<UiRect>();
  r.SetAnchors(p.anchorMin, p.anchorMax);
  r.SetPivot(p.pivot);
  r.SetSizeDelta(p.size);
  r.SetAnchoredPosition(p.position);
  if (image) e.Add<UiImage>();
  return e;
}

// A centred square element of that side at a pixel position of a 720 x 1280
// overlay root at scale 1 (its centre is at 360, 640).
inline Entity& Square(Engine& engine, Node& parent, std::string name, Vec2 centre, float side) {
  return Element(engine, parent, std::move(name), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre - Vec2{360, 640}, {side, side}});
}

inline InterfaceRoot& OverlayRoot(Engine& engine, std::string name, int sortOrder = 0) {
  Entity& e = engine.CreateEntity(std::move(name));
  InterfaceRoot& root = e.Add<InterfaceRoot>();
  root.sortOrder = sortOrder;
  return root;
}

// Writes "<tag>.<event>" for the press, release and click it hears.
class PointerLog : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  PointerLog(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("click", d); }

  PointerEventData last;  // the data of the last event heard

 protected:
  void Note(const char* what, const PointerEventData& d) {
    journal_.push_back(tag_ + "." + what);
    last = d;
  }

 private:
  Journal& journal_;
  std::string tag_;
};

// Also takes part in drags and drops.
class DragLog : public PointerLog, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler {
 public:
  using PointerLog::PointerLog;
  void OnBeginDrag(const PointerEventData& d) override { Note("beginDrag", d); }
  void OnDrag(const PointerEventData& d) override { Note("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Note("endDrag", d); }
  void OnDrop(const PointerEventData& d) override {
    Note("drop", d);
    dropped = d.dragged;
  }

  Entity* dropped = nullptr;
};

}  // namespace uitest
