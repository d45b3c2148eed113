/*
 * Checks which graphics an interface root hands to the renderer, in what order, and where they
 * land on the screen. Each test builds a small tree of elements, runs a layout and reads the
 * root's items, which carry the colour, effects, corners and screen rectangle of a graphic.
 * Changes to the tree show in the items after the next layout. The three render modes are covered,
 * as is the pointer search, which goes through the same elements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiShadow.h"
#include "platform/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Keeps the order of items(), so one comparison checks both which elements are drawn and what is
// drawn over what.
std::vector<std::string> DrawOrder(const InterfaceRoot& root) {
  std::vector<std::string> names;
  for (const auto& it : root.items()) names.push_back(it.node->entity().name());
  return names;
}

// Finds an item by the address of its entity, since names need not be unique. Null means the
// entity is not drawn by this root. The pointer leads into the root's list, so fetch it again
// after each layout.
const InterfaceRoot::DrawItem* ItemOf(const InterfaceRoot& root, const Entity& e) {
  for (const auto& it : root.items())
    if (&it.node->entity() == &e) return &it;
  return nullptr;
}

}  // namespace

TEST(InterfaceRoot, ItemsFollowTheHierarchyAsItChanges) {
  Engine engine;
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  Entity& panel = Element(engine, root.node(), "panel", {});
  Entity& a = Element(engine, panel.node(), "a", {});
  Entity& b = Element(engine, panel.node(), "b", {});
  Entity& frame = Element(engine, root.node(), "frame", {}, false);  // no graphic: not drawn
  Entity& c = Element(engine, frame.node(), "c", {});
  InterfaceRoot::LayoutAll();
  EXPECT_EQ(DrawOrder(root), (std::vector<std::string>{"panel", "a", "b", "c"}));

  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  // The steps build on one another and cannot be reordered. The panel's own image stays disabled
  // from the third step on, so "panel" does not come back. Re-parenting puts "a" behind "c", as
  // the last child of "frame", and the label added to "frame" is drawn before both of its
  // children.
  const std::vector<Step> steps = {
      {"hiding a panel hides what is in it", [&] { panel.SetActive(false); }, {"c"}},
      {"showing it again", [&] { panel.SetActive(true); }, {"panel", "a", "b", "c"}},
      {"a disabled graphic is not drawn, its children are", [&] { panel.Get<UiImage>()->SetEnabled(false); },
       {"a", "b", "c"}},
      {"sibling order decides", [&] { b.node().SetSiblingIndex(0); }, {"b", "a", "c"}},
      {"re-parenting moves it", [&] { a.node().SetParent(&frame.node()); }, {"b", "c", "a"}},
      {"a graphic added later", [&] { frame.Add<TextLabel>(); }, {"b", "frame", "c", "a"}},
      {"a destroyed element is gone", [&] { engine.DestroyImmediate(c); }, {"b", "frame", "a"}},
      {"a nested root draws on its own", [&] { frame.Add<InterfaceRoot>(); }, {"b"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    InterfaceRoot::LayoutAll();
    EXPECT_EQ(DrawOrder(root), s.expected);
  }
  // The nearest root upwards counts: "a" now sits below the nested one, while "b" still belongs to
  // the outer one.
  EXPECT_EQ(InterfaceRoot::Of(a.node()), frame.Get<InterfaceRoot>());
  EXPECT_EQ(InterfaceRoot::Of(b.node()), &root);
}

TEST(InterfaceRoot, GroupAlphaMultipliesEverythingBelow) {
  struct Case {
    const char* name;
    std::optional<float> outer, inner;  // group alphas; none: no group there
    bool innerEnabled;
    float imageAlpha;
    float expected;
  };
  // The drawn alpha is outer x inner x image, as in 0.5 x 0.4 x 0.5 = 0.1. In the last case 1.5
  // counts as 1 and -0.5 as 0, so the product is 0.
  const std::vector<Case> cases = {
      {"no group", {}, {}, true, 0.8f, 0.8f},
      {"one group", 0.5f, {}, true, 0.8f, 0.4f},
      {"nested groups multiply", 0.5f, 0.4f, true, 0.5f, 0.1f},
      {"a disabled group counts for nothing", 0.5f, 0.4f, false, 1.0f, 0.5f},
      {"alpha is clamped to 0..1", 1.5f, -0.5f, true, 1.0f, 0.0f},
  };
  Engine engine;
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& outer = Element(engine, root.node(), "outer", {}, false);
    Entity& inner = Element(engine, outer.node(), "inner", {}, false);
    Entity& image = Element(engine, inner.node(), "image", {});
    // A case without a value gets no group component at all, which is not the same test as a group
    // with an alpha of 1.
    if (c.outer) outer.Add<UiGroup>().alpha = *c.outer;
    if (c.inner) {
      UiGroup& g = inner.Add<UiGroup>();
      g.alpha = *c.inner;
      g.SetEnabled(c.innerEnabled);
    }
    image.Get<UiImage>()->color = Rgba(0.2f, 0.4f, 0.6f, c.imageAlpha);
    InterfaceRoot::LayoutAll();
    const auto* it = ItemOf(root, image);
    ASSERT_NE(it, nullptr);
    EXPECT_NEAR(it->color.a, c.expected, 1e-6f);
    EXPECT_EQ(it->color.r, 0.2f);  // only the alpha changes
    // Clears the tree, so that the next case starts from an empty root.
    engine.DestroyImmediate(outer);
  }
}

TEST(InterfaceRoot, TextEffectsReachTheRendererWhenEnabled) {
  Engine engine;
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  // Made without an image, so that the text added next is the element's graphic.
  Entity& label = Element(engine, root.node(), "label", {}, false);
  label.Add<TextLabel>().SetText("LEVEL 1");
  UiShadow& shadow = label.Add<UiShadow>();
  UiOutline& outline = label.Add<UiOutline>();
  // The outline exists but is switched off, so the item must carry a null pointer for it, while
  // the enabled shadow comes through as itself.
  outline.SetEnabled(false);
  InterfaceRoot::LayoutAll();
  const auto* it = ItemOf(root, label);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->graphic->kind(), UiGraphic::Kind::Text);
  EXPECT_EQ(it->shadow, &shadow);
  EXPECT_EQ(it->outline, nullptr);
  EXPECT_FLOAT_EQ(it->pixelsPerUnit, 1.0f);
}

TEST(InterfaceRoot, WorldRootIsSizedInItsNodeUnitsAndSeenThroughTheCamera) {
  Engine engine;
  Entity& eye = engine.CreateEntity("camera");
  eye.node().SetPosition({0, 0, -10});
  eye.Add<Camera>().isMain = true;

  // A health bar of 200 x 20 units at 0.01 world units per unit, over a car at the origin.
  // Placed first, then made a world root: the pose is its own from the start.
  Entity& bar = engine.CreateEntity("bar");
  bar.node().SetLocalScale({0.01f, 0.01f, 0.01f});
  bar.node().SetPosition({0, 1, 0});
  InterfaceRoot& root = bar.Add<InterfaceRoot>();
  root.renderMode = InterfaceRoot::RenderMode::World;
  bar.Add<UiRect>().SetSizeDelta({200, 20});
  Entity& fill = Element(engine, bar.node(), "fill", Stretched());
  engine.Step(0.02f);
  // A layout moves and scales an overlay root to fit the screen; a world root must keep the pose
  // its node was given.
  EXPECT_EQ(bar.node().position(), (Vec3{0, 1, 0}));
  EXPECT_EQ(bar.node().localScale(), (Vec3{0.01f, 0.01f, 0.01f}));

  // 200 x 0.01 = 2 and 20 x 0.01 = 0.2 world units.
  EXPECT_EQ(root.worldSize(), (Vec2{2, 0.2f}));
  // No camera was assigned to the root, so the main one is expected.
  EXPECT_EQ(root.eventCamera(), eye.Get<Camera>());
  const auto* it = ItemOf(root, fill);
  ASSERT_NE(it, nullptr);
  // The bar reaches 1 to each side and 0.1 up and down from its middle at (0, 1, 0). Corner 0 is
  // the lower left, corner 2 the upper right.
  EXPECT_EQ(it->corners[0], (Vec3{-1, 0.9f, 0}));
  EXPECT_EQ(it->corners[2], (Vec3{1, 1.1f, 0}));
  Vec3 centre = eye.Get<Camera>()->WorldToScreenPoint({0, 1, 0});
  EXPECT_NEAR(it->screenRect.center().x, centre.x, 1e-2f);
  EXPECT_NEAR(it->screenRect.center().y, centre.y, 1e-2f);

  // Behind the camera it is not on screen.
  bar.node().SetPosition({0, 1, -20});
  InterfaceRoot::LayoutAll();
  // The item stays in the list; it is the empty screen rectangle that tells it cannot be seen.
  EXPECT_EQ(ItemOf(root, fill)->screenRect.width, 0.0f);
}

TEST(InterfaceRoot, CameraRootFillsTheViewAtItsPlaneDistance) {
  Engine engine;
  Entity& eye = engine.CreateEntity("ui camera");
  eye.node().SetPosition({5, 0, 0});
  Camera& cam = eye.Add<Camera>();
  cam.fieldOfView = 60;

  InterfaceRoot& root = OverlayRoot(engine, "hud");
  root.renderMode = InterfaceRoot::RenderMode::ScreenCamera;
  root.worldCamera = &cam;
  root.planeDistance = 10;
  Entity& corner = Element(engine, root.node(), "corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}});
  InterfaceRoot::LayoutAll();
  // The root is placed 10 units in front of the camera, along its view: (5, 0, 0) becomes (5, 0,
  // 10).
  EXPECT_EQ(root.node().position(), (Vec3{5, 0, 10}));
  // The height seen at a distance d is 2 x d x tan(half the field of view), here 20 x tan(30
  // degrees), or about 11.55 units.
  float viewHeight = 2 * 10 * std::tan(30 * 3.14159265f / 180);
  EXPECT_NEAR(root.worldSize().y, viewHeight, 1e-4f);
  // The same pixels as over the screen.
  Rect r = ItemOf(root, corner)->screenRect;
  // On a screen of 720 x 1280 the right edge lies at 720 - 10 = 710 and the top at 1280 - 20 =
  // 1260. Taking off the size of 100 x 50 gives (610, 1210).
  EXPECT_NEAR(r.x, 610, 1e-2f);
  EXPECT_NEAR(r.y, 1210, 1e-2f);
  EXPECT_NEAR(r.width, 100, 1e-2f);

  // Without its camera it is drawn as an overlay.
  root.worldCamera.reset();
  InterfaceRoot::LayoutAll();
  // An overlay root sits at the middle of the screen, in pixels.
  EXPECT_EQ(root.node().position(), (Vec3{360, 640, 0}));
  EXPECT_EQ(root.eventCamera(), nullptr);
}

// Health bars and floating numbers hold no pointer target: their items are
// built only when asked for, from that layout; the pointer still finds what
// was made a target after it, and elements that went away meanwhile are gone.
TEST(InterfaceRoot, AnInterfaceWithoutPointerTargetsBuildsItsItemsWhenAskedFor) {
  Engine engine;
  InterfaceRoot& root = OverlayRoot(engine, "numbers");
  Entity& near = Square(engine, root.node(), "near", {100, 100}, 50);
  Entity& far = Square(engine, root.node(), "far", {600, 1000}, 50);
  Entity& hidden = Square(engine, root.node(), "hidden", {300, 300}, 50);
  // All three must be off: a single pointer target would make this an ordinary interface again.
  for (Entity* e : {&near, &far, &hidden}) e->Get<UiImage>()->pointerTarget = false;
  hidden.SetActive(false);
  engine.Step(0.02f);  // the root starts
  InterfaceRoot::LayoutAll();

  EXPECT_EQ(DrawOrder(root), (std::vector<std::string>{"near", "far"}));
  ASSERT_NE(ItemOf(root, far), nullptr);
  // The list is first asked for after the layout, yet it has to hold the positions which that
  // layout worked out.
  EXPECT_EQ(ItemOf(root, far)->screenRect.center(), (Vec2{600, 1000}));

  // Nothing reads the items between this layout and the searches below, so the pointer cannot lean
  // on a list that a check has already had built.
  InterfaceRoot::LayoutAll();
  InterfaceRoot::Hit hit;
  EXPECT_FALSE(InterfaceRoot::RaycastTopmost({100, 100}, hit));
  near.Get<UiImage>()->pointerTarget = true;  // after the layout
  ASSERT_TRUE(InterfaceRoot::RaycastTopmost({100, 100}, hit));
  EXPECT_EQ(hit.entity, &near);

  // Switched off before the layout, so that the items are once more left unbuilt while "far" goes
  // away.
  near.Get<UiImage>()->pointerTarget = false;
  InterfaceRoot::LayoutAll();
  engine.Destroy(far);
  engine.Step(0.02f);  // gone at the end of the frame, after the layout
  // "far" was alive at the layout but is destroyed before the list is asked for, so building it
  // late must leave it out.
  EXPECT_EQ(DrawOrder(root), (std::vector<std::string>{"near"}));
}
