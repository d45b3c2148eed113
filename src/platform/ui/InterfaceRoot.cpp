#include "platform/ui/InterfaceRoot.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiShadow.h"

namespace {

// The enabled roots of each engine.
EngineLocal<std::vector<InterfaceRoot*>> enabledRoots;

std::vector<InterfaceRoot*>& Enabled() { return enabledRoots.value(); }
// Made with room to spare (a level shows about 20 at once), so that showing a pooled
// entity in the middle of a run never grows it.
std::vector<InterfaceRoot*>& EnabledIn(const Behaviour& b) {
  std::vector<InterfaceRoot*>& list = enabledRoots.in(b.entity().engine());
  if (list.capacity() == 0) list.reserve(64);
  return list;
}

// Stable and allocation-free; the list is short and nearly always sorted.
void SortBySortOrder(std::vector<InterfaceRoot*>& list) {
  for (size_t i = 1; i < list.size(); ++i) {
    InterfaceRoot* r = list[i];
    size_t j = i;
    for (; j > 0 && list[j - 1]->sortOrder > r->sortOrder; --j) list[j] = list[j - 1];
    list[j] = r;
  }
}

Vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

bool Usable(const Behaviour* b) { return b != nullptr && b->alive() && b->isActiveAndEnabled(); }

constexpr size_t kSlotReserve = 64;

}  // namespace

InterfaceRoot::InterfaceRoot() {
  MarkStructureChanged();
  slots_.reserve(kSlotReserve);
  items_.reserve(kSlotReserve);
}

InterfaceRoot::~InterfaceRoot() { MarkStructureChanged(); }

void InterfaceRoot::MarkStructureChanged() {
  // A component made outside any engine belongs to no root yet.
  if (engine_local::HasEngine()) ++structureVersion_.value();
}

void InterfaceRoot::OnEnable() {
  auto& list = EnabledIn(*this);
  list.push_back(this);
  SortBySortOrder(list);
}

// Not in OnEnable: set-up code that adds a root and then picks its mode would
// have its node placed for the wrong mode.
void InterfaceRoot::Start() { Layout(); }

void InterfaceRoot::OnDisable() {
  std::erase(EnabledIn(*this), this);
  items_.clear();
  itemsPending_ = false;
}

const std::vector<InterfaceRoot*>& InterfaceRoot::roots() {
  // sortOrder may have changed since the roots were enabled.
  auto& list = Enabled();
  SortBySortOrder(list);
  return list;
}

void InterfaceRoot::LayoutAll() {
  const auto& list = roots();
  for (size_t i = 0; i < list.size(); ++i) list[i]->Layout();
}

InterfaceRoot* InterfaceRoot::Of(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->parent())
    if (InterfaceRoot* root = n->entity().Get<InterfaceRoot>()) return root;
  return nullptr;
}

// ---- geometry of the root ---------------------------------------------------

Camera* InterfaceRoot::DrawCamera() const {
  Camera* c = worldCamera.get();
  return Usable(c) ? c : nullptr;
}

bool InterfaceRoot::DrawsAsOverlay() const {
  return renderMode == RenderMode::ScreenOverlay || (renderMode == RenderMode::ScreenCamera && DrawCamera() == nullptr);
}

Camera* InterfaceRoot::eventCamera() const {
  switch (renderMode) {
    case RenderMode::ScreenOverlay:
      return nullptr;
    case RenderMode::ScreenCamera:
      return DrawCamera();
    case RenderMode::World:
      break;
  }
  Camera* c = DrawCamera();
  return c != nullptr ? c : Camera::main();
}

float InterfaceRoot::scaleFactor() const {
  if (renderMode == RenderMode::World) return 1.0f;
  const InterfaceScaler* s = built_ && builtVersion_ == structureVersion_ ? scaler_ : Get<InterfaceScaler>();
  return Usable(s) ? s->ScaleFactorFor(ScreenSize()) : 1.0f;
}

Rect InterfaceRoot::rect() const {
  if (renderMode == RenderMode::World) {
    const UiRect* r = Get<UiRect>();
    if (r == nullptr) return {};
    Vec2 size{std::max(0.0f, r->sizeDelta().x), std::max(0.0f, r->sizeDelta().y)};
    return {-r->pivot().x * size.x, -r->pivot().y * size.y, size.x, size.y};
  }
  Vec2 size = ScreenSize() / scaleFactor();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Vec2 InterfaceRoot::worldSize() const {
  Vec3 s = node().lossyScale();
  Rect r = rect();
  return {r.width * std::fabs(s.x), r.height * std::fabs(s.y)};
}

void InterfaceRoot::PlaceRootNode(float scale) {
  if (renderMode == RenderMode::World) return;
  Vec3 position;
  Quat rotation = Quat::identity();
  Vec3 localScale = Vec3::one() * scale;
  if (DrawsAsOverlay()) {
    Vec2 half = ScreenSize() * 0.5f;
    position = {half.x, half.y, 0.0f};
  } else {
    // Fill the camera's view at planeDistance: one screen pixel is this many world units there.
    const Camera& cam = *DrawCamera();
    float viewHeight = cam.orthographic ? 2.0f * cam.orthographicSize
                                        : 2.0f * planeDistance * std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Node& eye = cam.node();
    position = eye.position() + eye.forward() * planeDistance;
    rotation = eye.rotation();
    localScale = localScale * (viewHeight / ScreenSize().y);
  }
  Node& n = node();
  // Written only when they change, so a still interface leaves its nodes clean.
  if (n.position() != position || n.rotation() != rotation) n.SetPositionAndRotation(position, rotation);
  if (n.localScale() != localScale) n.SetLocalScale(localScale);
}

// ---- structure cache -------------------------------------------------------

bool InterfaceRoot::Matches(const Node& n, int parent, size_t& index) const {
  if (index >= slots_.size()) return false;
  const Slot& s = slots_[index];
  if (s.node != &n || s.parent != parent) return false;
  int self = static_cast<int>(index++);
  if (s.nested) return true;
  for (const Node* c : n.children())
    if (!Matches(*c, self, index)) return false;
  return s.end == static_cast<int>(index);
}

bool InterfaceRoot::StructureMatches() const {
  size_t index = 0;
  return Matches(node(), -1, index) && index == slots_.size();
}

void InterfaceRoot::Collect(Node& n, int parent) {
  int self = static_cast<int>(slots_.size());
  Entity& e = n.entity();
  Slot s;
  s.node = &n;
  s.parent = parent;
  s.nested = parent >= 0 && e.Get<InterfaceRoot>() != nullptr;
  if (!s.nested) {
    s.rect = e.Get<UiRect>();
    s.graphic = e.Get<UiGraphic>();
    s.group = e.Get<UiGroup>();
    s.shadow = e.Get<UiShadow>();
    s.outline = e.Get<UiOutline>();
  }
  slots_.push_back(s);
  if (!s.nested)
    for (Node* c : n.children()) Collect(*c, self);
  slots_[static_cast<size_t>(self)].end = static_cast<int>(slots_.size());
}

void InterfaceRoot::Rebuild() {
  slots_.clear();
  scaler_ = Get<InterfaceScaler>();
  Collect(node(), -1);
  builtVersion_ = structureVersion_;
  built_ = true;
}

// ---- layout ----------------------------------------------------------------

void InterfaceRoot::Resolve(Slot& slot, const Slot* parent) {
  if (parent == nullptr)
    slot.local = rect();  // the root drives its own node
  else if (slot.rect != nullptr && slot.rect->alive())
    slot.local = slot.rect->Resolve(parent->local);
  else
    slot.local = parent->local;

  slot.alpha = parent != nullptr ? parent->alpha : 1.0f;
  slot.blocks = parent == nullptr || parent->blocks;
  slot.interactable = parent == nullptr || parent->interactable;
  if (Usable(slot.group)) {
    slot.alpha *= Mathf::Clamp01(slot.group->alpha);
    slot.blocks = slot.blocks && slot.group->blocksPointer;
    slot.interactable = slot.interactable && slot.group->interactable;
  }
}

void InterfaceRoot::Layout() {
  items_.clear();
  itemsPending_ = false;
  if (!isActiveAndEnabled()) return;
  if (!built_ || builtVersion_ != structureVersion_ || !StructureMatches()) Rebuild();
  PlaceRootNode(scaleFactor());

  // Hidden elements are laid out too, so that their nodes are where they will
  // show (a coin flight starts from an icon of a panel that is opening).
  Resolve(slots_[0], nullptr);
  slots_[0].drawn = Usable(slots_[0].graphic);
  bool targets = slots_[0].drawn && slots_[0].graphic->pointerTarget;
  for (size_t i = 1; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.nested) continue;
    Resolve(s, &slots_[static_cast<size_t>(s.parent)]);
    s.drawn = s.node->entity().activeInHierarchy() && Usable(s.graphic);
    targets = targets || (s.drawn && s.graphic->pointerTarget);
  }
  // What the pointer can hit is built now, as the frame's input sees it.
  if (targets)
    EmitAll();
  else
    itemsPending_ = true;
}

const std::vector<InterfaceRoot::DrawItem>& InterfaceRoot::items() const {
  if (itemsPending_) BuildPendingItems();
  return items_;
}

void InterfaceRoot::BuildPendingItems() const {
  if (builtVersion_ != structureVersion_ || !StructureMatches()) const_cast<InterfaceRoot*>(this)->Layout();
  if (itemsPending_) EmitAll();
}

void InterfaceRoot::EmitAll() const {
  itemsPending_ = false;
  const bool overlay = DrawsAsOverlay();
  const Camera* cam = overlay ? nullptr : eventCamera();
  for (const Slot& s : slots_)
    if (!s.nested && s.drawn) Emit(s, cam, overlay);
}

void InterfaceRoot::Emit(const Slot& slot, const Camera* cam, bool overlay) const {
  UiGraphic* g = slot.graphic;
  if (!Usable(g)) return;
  if (g->kind() == UiGraphic::Kind::Text) {
    const auto* label = static_cast<const TextLabel*>(g);
    if (label->bestFit) label->Fit(slot.local.size());
  }

  DrawItem it;
  it.graphic = g;
  it.node = slot.node;
  it.localRect = slot.local;
  const Rect& r = slot.local;
  const Node& n = *slot.node;
  // The node's x and y axes in world space, scaled: two rotations per item
  // instead of one per corner, none for an unrotated node (nearly all of them).
  Vec3 origin = n.position();
  Vec3 scale = n.lossyScale();
  Quat q = n.rotation();
  bool unrotated = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
  Vec3 ax = unrotated ? Vec3{scale.x, 0.0f, 0.0f} : q * Vec3{scale.x, 0.0f, 0.0f};
  Vec3 ay = unrotated ? Vec3{0.0f, scale.y, 0.0f} : q * Vec3{0.0f, scale.y, 0.0f};
  it.corners[0] = origin + ax * r.x + ay * r.y;
  it.corners[1] = origin + ax * r.x + ay * r.yMax();
  it.corners[2] = origin + ax * r.xMax() + ay * r.yMax();
  it.corners[3] = origin + ax * r.xMax() + ay * r.y;

  // Corners on screen: as they are under an overlay, else through the camera.
  Vec2 screen[4];
  bool onScreen = true;
  if (overlay) {
    for (int k = 0; k < 4; ++k) screen[k] = {it.corners[k].x, it.corners[k].y};
  } else if (cam != nullptr) {
    const Camera::Projection projection = cam->projection();
    for (int k = 0; k < 4; ++k) {
      Vec3 p = projection.ToScreen(it.corners[k]);
      onScreen = onScreen && p.z > 0.0f;
      screen[k] = {p.x, p.y};
    }
  } else {
    onScreen = false;
  }
  if (onScreen) {
    float x0 = screen[0].x, x1 = screen[0].x, y0 = screen[0].y, y1 = screen[0].y;
    for (int k = 1; k < 4; ++k) {
      x0 = std::min(x0, screen[k].x);
      x1 = std::max(x1, screen[k].x);
      y0 = std::min(y0, screen[k].y);
      y1 = std::max(y1, screen[k].y);
    }
    it.screenRect = {x0, y0, x1 - x0, y1 - y0};
    if (r.height > 0.0f)
      it.pixelsPerUnit = Vec2::Distance(screen[0], screen[1]) / r.height;
    else if (r.width > 0.0f)
      it.pixelsPerUnit = Vec2::Distance(screen[0], screen[3]) / r.width;
  }

  it.groupAlpha = slot.alpha;
  it.color = g->color;
  it.color.a *= slot.alpha;
  it.shadow = Usable(slot.shadow) ? slot.shadow : nullptr;
  it.outline = Usable(slot.outline) ? slot.outline : nullptr;
  it.blocksPointer = slot.blocks;
  it.interactable = slot.interactable;
  items_.push_back(it);
}

// ---- pointer ---------------------------------------------------------------

namespace {

// Where a ray meets an item's plane, if inside its rectangle.
bool HitItem(const InterfaceRoot::DrawItem& it, const Ray& ray, bool overlay, Vec3& point, float& distance) {
  const Node& n = *it.node;
  Vec3 scale = n.lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;  // collapsed (a pop starting at 0)
  Quat rot = n.rotation();
  Vec3 normal = rot * Vec3::forward();
  float facing = Vec3::Dot(ray.direction, normal);
  if (std::fabs(facing) < 1e-6f) return false;  // seen edge-on
  float t = Vec3::Dot(n.position() - ray.origin, normal) / facing;
  if (!overlay && t < 0.0f) return false;  // behind the camera
  Vec3 p = ray.GetPoint(t);
  Vec3 q = rot.inverse() * (p - n.position());
  if (!it.localRect.Contains({q.x / scale.x, q.y / scale.y})) return false;
  point = p;
  distance = overlay ? 0.0f : t;
  return true;
}

}  // namespace

bool InterfaceRoot::Raycast(Vec2 screen, Hit& hit) const {
  // An interface built lazily held no pointer target at its layout; one made a
  // target since then still counts, as it would have in built items.
  if (itemsPending_) {
    bool targets = false;
    if (builtVersion_ == structureVersion_ && StructureMatches())
      for (const Slot& s : slots_) targets = targets || (!s.nested && s.drawn && s.graphic->pointerTarget);
    else
      targets = true;  // elements came or went: look again
    if (!targets) return false;
    BuildPendingItems();
  }
  if (items_.empty()) return false;
  bool overlay = DrawsAsOverlay();
  const Camera* cam = overlay ? nullptr : eventCamera();
  if (!overlay && cam == nullptr) return false;
  Ray ray = overlay ? Ray{{screen.x, screen.y, -1.0f}, Vec3::forward()} : cam->ScreenPointToRay(screen);
  for (size_t i = items_.size(); i-- > 0;) {
    const DrawItem& it = items_[i];
    if (!it.graphic->pointerTarget || !it.blocksPointer) continue;
    // A handler earlier in this frame may have hidden it since the layout.
    if (!it.graphic->isActiveAndEnabled()) continue;
    Vec3 point;
    float distance = 0.0f;
    if (!HitItem(it, ray, overlay, point, distance)) continue;
    hit.root = const_cast<InterfaceRoot*>(this);
    hit.item = &it;
    hit.entity = &it.node->entity();
    hit.worldPoint = point;
    hit.distance = distance;
    return true;
  }
  return false;
}

bool InterfaceRoot::RaycastTopmost(Vec2 screen, Hit& best) {
  bool found = false;
  float bestDepth = 0.0f;
  bool bestOverlay = false;
  // Drawing order: a later root of the same kind and sortOrder is drawn on top.
  for (InterfaceRoot* root : roots()) {
    Hit h;
    if (!root->Raycast(screen, h)) continue;
    bool overlay = root->DrawsAsOverlay();
    float depth = overlay ? 0.0f : root->eventCamera()->depth;
    bool better = !found;
    if (found) {
      if (overlay != bestOverlay)
        better = overlay;
      else if (overlay)
        better = true;
      else if (depth != bestDepth)
        better = depth > bestDepth;
      else if (root->sortOrder != best.root->sortOrder)
        better = root->sortOrder > best.root->sortOrder;
      else
        better = h.distance < best.distance;
    }
    if (better) {
      best = h;
      bestDepth = depth;
      bestOverlay = overlay;
      found = true;
    }
  }
  return found;
}
