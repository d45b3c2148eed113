#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

class Camera;
class Entity;
class InterfaceScaler;
class Node;
class UiGraphic;
class UiGroup;
class UiOutline;
class UiRect;
class UiShadow;

// The top of an interface hierarchy: the entity it sits on and everything below
// it, down to any nested InterfaceRoot (which is a root of its own), form one
// interface. Elements are entities carrying a UiRect (their rectangle) and
// possibly a UiGraphic (UiImage or TextLabel, what is drawn), a UiGroup and text
// effects (UiShadow, UiOutline).
//
// Drawing modes:
//   ScreenOverlay  drawn over everything. The root's node is placed at the screen
//                  centre with the scale factor as its scale, so a world position
//                  under it is a pixel position.
//   ScreenCamera   drawn by worldCamera, planeDistance in front of it, filling its
//                  view; the root's node is placed and scaled there (world units).
//                  Without a camera it is drawn like an overlay.
//   World          an object in the world: the root's own UiRect gives its size in
//                  its node's units and the node its pose (a health bar over a car).
// The scale factor comes from an InterfaceScaler on the same entity (screen
// modes only); 1 without one.
//
// For the renderer: after Layout (LayoutAll lays out every enabled root; the
// input phase runs it each frame, and the renderer runs it again before drawing
// so the frame's changes show), items() lists the visible graphics of the root in
// drawing order (parents before children, siblings in order; later ones on top),
// each with its final corners, screen rectangle and colour × group alpha. Roots
// are drawn in roots() order (ascending sortOrder): World roots with the 3D
// scene, ScreenCamera roots after their camera's scene, ScreenOverlay roots last,
// over everything:
//
//   InterfaceRoot::LayoutAll();
//   for (InterfaceRoot* root : InterfaceRoot::roots())
//     for (const InterfaceRoot::DrawItem& it : root->items())
//       if (it.graphic->kind() == UiGraphic::Kind::Image)
//         DrawImage(static_cast<const UiImage&>(*it.graphic), it);  // it.screenRect, it.color
//       else
//         DrawText(static_cast<const TextLabel&>(*it.graphic), it);  // drawnFontSize() × it.pixelsPerUnit
//
// Element rotations are carried by the corners; screenRect is their bounding box.
class InterfaceRoot : public Behaviour {
 public:
  enum class RenderMode { ScreenOverlay, ScreenCamera, World };

  // One visible graphic, resolved for this frame.
  struct DrawItem {
    const UiGraphic* graphic = nullptr;  // kind() tells UiImage from TextLabel
    const Node* node = nullptr;
    // The element's rectangle in its node's units, origin at its pivot.
    Rect localRect;
    // Its corners in world space (pixels with z 0 under an overlay root):
    // bottom-left, top-left, top-right, bottom-right.
    Vec3 corners[4];
    // Bounding rectangle on screen, in pixels (empty when it is behind the
    // camera, or for a World root without a camera).
    Rect screenRect;
    // Screen pixels per local unit, for font sizes (0 when not on screen).
    float pixelsPerUnit = 0.0f;
    // The graphic's colour with its alpha multiplied by every group above it.
    Rgba color;
    float groupAlpha = 1.0f;
    // Text effects on the element's entity, when enabled.
    const UiShadow* shadow = nullptr;
    const UiOutline* outline = nullptr;
    // Pointer flags from the groups above (see UiGroup).
    bool blocksPointer = true;
    bool interactable = true;
  };

  // The topmost element under a screen point.
  struct Hit {
    InterfaceRoot* root = nullptr;
    const DrawItem* item = nullptr;
    Entity* entity = nullptr;
    Vec3 worldPoint;
    float distance = 0.0f;
  };

  InterfaceRoot();
  ~InterfaceRoot() override;

  RenderMode renderMode = RenderMode::ScreenOverlay;
  // The camera that draws a ScreenCamera root and aims pointer events at a World
  // root (the main camera when unset).
  Weak<Camera> worldCamera;
  float planeDistance = 100.0f;
  // Higher draws later and takes the pointer first.
  int sortOrder = 0;

  // Screen pixels per interface unit (screen modes); 1 for a World root.
  float scaleFactor() const;
  // The root's rectangle in its node's units, origin at its centre (screen
  // modes: the screen divided by the scale factor).
  Rect rect() const;
  // A World root's size in world units (its rectangle times its node's scale).
  Vec2 worldSize() const;
  // worldCamera, else the main camera; nullptr for an overlay.
  Camera* eventCamera() const;

  // Resolves every rectangle of this interface (hidden ones too), places the
  // root's node for the screen modes and rebuilds items(). Also run by the
  // root's own Start, so that Start hooks of behaviours woken after it see
  // laid-out nodes. An interface with no pointer target shown (a health bar,
  // the floating numbers) builds its items only when they are first asked
  // for after the layout: a headless run never draws them.
  void Layout();
  const std::vector<DrawItem>& items() const;
  // The topmost item of this root under the screen point that is a pointer target.
  bool Raycast(Vec2 screen, Hit& hit) const;

  // Every enabled root of the current engine, in drawing order.
  static const std::vector<InterfaceRoot*>& roots();
  static void LayoutAll();
  // The topmost element over every root: overlays first (higher sortOrder
  // first), then camera and world roots by their camera's depth, sortOrder and
  // distance.
  static bool RaycastTopmost(Vec2 screen, Hit& hit);
  // The nearest root above a node (its own entity included), or nullptr.
  static InterfaceRoot* Of(const Node& node);

  // Interface components call this when they are made or destroyed, so that
  // the current engine's roots look their entities up again.
  static void MarkStructureChanged();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  struct Slot {
    Node* node = nullptr;
    int parent = -1;  // index of the parent slot
    int end = 0;      // one past the last slot of this subtree
    UiRect* rect = nullptr;
    UiGraphic* graphic = nullptr;
    UiGroup* group = nullptr;
    UiShadow* shadow = nullptr;
    UiOutline* outline = nullptr;
    bool nested = false;  // a root of its own: kept only to recognise the structure
    // Resolved this frame.
    bool drawn = false;  // shown with a usable graphic at the layout
    Rect local;
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
  };

  bool DrawsAsOverlay() const;
  Camera* DrawCamera() const;
  void PlaceRootNode(float scale);
  void Resolve(Slot& slot, const Slot* parent);
  bool StructureMatches() const;
  bool Matches(const Node& node, int parent, size_t& index) const;
  void Rebuild();
  void Collect(Node& node, int parent);
  // Builds items() from the slots as the last layout resolved them.
  void EmitAll() const;
  // The items a layout left to be built: built now, or, when elements have come
  // or gone since that layout (its slots may name them), laid out afresh.
  void BuildPendingItems() const;
  void Emit(const Slot& slot, const Camera* camera, bool overlay) const;

  // Each engine's count of interface components made or destroyed; a root
  // built at another count looks its entities up again.
  static inline EngineLocal<uint64_t> structureVersion_{1};

  std::vector<Slot> slots_;
  mutable std::vector<DrawItem> items_;
  mutable bool itemsPending_ = false;  // laid out, items not built yet
  uint64_t builtVersion_ = 0;
  bool built_ = false;
  InterfaceScaler* scaler_ = nullptr;
};
