/*
 * Drives pointer input through the engine frame by frame and compares which elements or colliders
 * heard it, and in what order. Input is queued on the InputSystem, a Step hands it out, and the
 * handlers placed in the scene append lines such as "a.down" to one shared journal. Tests that
 * loop over several scenes reuse the fixture's engine, so they must empty the journal and take the
 * old scene down between rows. The cases cover click against drag, which target wins, blocking
 * overlays, drops, lost focus, screen density and colliders hit along the main camera's ray.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() : input(InputSystem::Install(engine)) {}

  void Frame() { engine.Step(0.02f); }
  // Destroys the scene between table rows, since they share one engine and leftovers would take
  // the next row's press. The parentless entities are gathered first so that the entity list is
  // not being walked while DestroyImmediate works on it; empty slots in that list are skipped. The
  // closing Frame steps the engine once with the scene gone.
  void ClearScene() {
    std::vector<Entity*> roots;
    for (auto& e : engine.entities())
      if (e != nullptr && e->node().parent() == nullptr) roots.push_back(e.get());
    for (Entity* r : roots) engine.DestroyImmediate(*r);
    Frame();
  }
  // Puts the press and the release in separate frames, so a target hears "down" in the first step
  // and "up" and "click" in the second.
  void Tap(Vec2 p) {
    input.PointerDown(p);
    Frame();
    input.PointerUp(p);
    Frame();
  }

  // Must stay declared before input: members are initialised in declaration order, and Install
  // needs a constructed engine.
  Engine engine;
  InputSystem& input;
  Journal journal;
};

const Vec2 kCentre{360, 640};

}  // namespace

TEST_F(EventSystemTest, ClickOrDragDependsOnTheThresholdAndWhatIsPressed) {
  struct Case {
    const char* name;
    bool draggable;
    std::vector<Vec2> moves;  // one frame each, offsets from the press
    Vec2 release;
    Journal expected;
  };
  // {6, 7} lies sqrt(36 + 49) = 9.2 pixels from the press, under the threshold of 10, so it still
  // clicks; {10, 0} is exactly on it and already drags. Once a drag has begun, returning to the
  // press point does not bring the click back, and the element gets its own drop because it lies
  // under the pointer. A release elsewhere still sends "up" to the pressed element, but no click.
  const std::vector<Case> cases = {
      {"still tap", true, {}, {0, 0}, {"a.down", "a.up", "a.click"}},
      {"just under the threshold", true, {{6, 7}}, {6, 7}, {"a.down", "a.up", "a.click"}},
      {"at the threshold", true, {{10, 0}}, {10, 0},
       {"a.down", "a.beginDrag", "a.drag", "a.up", "a.drop", "a.endDrag"}},
      {"dragged and brought back", true, {{0, 30}, {0, 0}}, {0, 0},
       {"a.down", "a.beginDrag", "a.drag", "a.drag", "a.up", "a.drop", "a.endDrag"}},
      {"nothing to drag: moving still clicks", false, {{50, 0}}, {50, 0}, {"a.down", "a.up", "a.click"}},
      {"released off the element", false, {}, {300, -500}, {"a.down", "a.up"}},
  };
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& a = Square(engine, root.node(), "a", kCentre, 200);
    // The kind of handler decides the outcome: with no drag handler under the press, a move of 50
    // pixels starts no drag and the click survives.
    if (c.draggable)
      a.Add<DragLog>(journal, "a");
    else
      a.Add<PointerLog>(journal, "a");
    journal.clear();
    input.PointerDown(kCentre);
    Frame();
    for (Vec2 m : c.moves) {
      input.PointerMoved(kCentre + m);
      Frame();
    }
    input.PointerUp(kCentre + c.release);
    Frame();
    EXPECT_EQ(journal, c.expected);
    // The root is shared by the rows, so this row's square has to go before the next one is built
    // at the same spot.
    engine.DestroyImmediate(a);
  }
}

TEST_F(EventSystemTest, PressAndReleaseWithinOneFrameStillClick) {
  InterfaceRoot& root = OverlayRoot(engine, "hud");
  Square(engine, root.node(), "a", kCentre, 100).Add<DragLog>(journal, "a");
  // All three are queued before the single Step, so the press must not be lost although the button
  // is already up again when the frame runs. The move of 3 pixels is below the drag threshold.
  input.PointerDown(kCentre);
  input.PointerMoved(kCentre + Vec2{3, 0});
  input.PointerUp(kCentre + Vec2{3, 0});
  Frame();
  EXPECT_EQ(journal, (Journal{"a.down", "a.up", "a.click"}));
}

TEST_F(EventSystemTest, TopmostPointerTargetTakesThePress) {
  struct Case {
    const char* name;
    // Builds the scene; the press lands at kCentre.
    std::function<void(Engine&, Journal&)> build;
    Journal expected;
  };
  // Stacks two squares on the same spot and returns the top one, so a row can switch off one
  // property of it and expect the press to fall through to "under".
  auto twoSquares = [](Engine& e, Journal& j, InterfaceRoot& root) -> Entity& {
    Square(e, root.node(), "under", kCentre, 200).Add<PointerLog>(j, "under");
    Entity& over = Square(e, root.node(), "over", kCentre, 200);
    over.Add<PointerLog>(j, "over");
    return over;
  };
  const std::vector<Case> cases = {
      {"the later sibling is on top",
       [&](Engine& e, Journal& j) { twoSquares(e, j, OverlayRoot(e, "r")); }, {"over.down", "over.up", "over.click"}},
      {"a child is over its parent",
       [](Engine& e, Journal& j) {
         Entity& parent = Square(e, OverlayRoot(e, "r").node(), "parent", kCentre, 300);
         parent.Add<PointerLog>(j, "parent");
         Element(e, parent.node(), "child", {}).Add<PointerLog>(j, "child");
       },
       {"child.down", "child.up", "child.click"}},
      {"a higher sort order wins over a root made later",
       [](Engine& e, Journal& j) {
         // The root with order 5 is made first, so creation order alone would put "low" on top;
         // the sort order has to outrank it.
         Square(e, OverlayRoot(e, "top", 5).node(), "high", kCentre, 100).Add<PointerLog>(j, "high");
         Square(e, OverlayRoot(e, "low", 0).node(), "low", kCentre, 100).Add<PointerLog>(j, "low");
       },
       {"high.down", "high.up", "high.click"}},
      {"an element that is not a pointer target lets it through",
       [&](Engine& e, Journal& j) { twoSquares(e, j, OverlayRoot(e, "r")).Get<UiImage>()->pointerTarget = false; },
       {"under.down", "under.up", "under.click"}},
      {"an inactive element is not hit",
       [&](Engine& e, Journal& j) { twoSquares(e, j, OverlayRoot(e, "r")).SetActive(false); },
       {"under.down", "under.up", "under.click"}},
      {"a disabled image is not hit",
       [&](Engine& e, Journal& j) { twoSquares(e, j, OverlayRoot(e, "r")).Get<UiImage>()->SetEnabled(false); },
       {"under.down", "under.up", "under.click"}},
      {"a group that does not block lets it through",
       [&](Engine& e, Journal& j) { twoSquares(e, j, OverlayRoot(e, "r")).Add<UiGroup>().blocksPointer = false; },
       {"under.down", "under.up", "under.click"}},
      {"a handler on a parent hears what its child's graphic takes",
       [](Engine& e, Journal& j) {
         Entity& button = Element(e, OverlayRoot(e, "r").node(), "button", {}, false);
         button.Add<PointerLog>(j, "button");
         // The label has no handler of its own, so the press it takes is passed up to its parent,
         // the button.
         Element(e, button.node(), "label", {});
       },
       {"button.down", "button.up", "button.click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    c.build(engine, journal);
    Tap(kCentre);
    EXPECT_EQ(journal, c.expected);
    ClearScene();
  }
}

TEST_F(EventSystemTest, AnOverlayThatTakesThePointerBlocksEverythingUnderIt) {
  struct Case {
    const char* name;
    bool overlayIsTarget;
    bool overlayInteractable;
    Journal expected;
  };
  // An empty journal means the overlay took the tap and nothing was passed on to the button below
  // it.
  const std::vector<Case> cases = {
      {"fading overlay swallows the tap", true, true, {}},
      {"idle overlay lets it through", false, true, {"button.down", "button.up", "button.click"}},
      {"a shown but not interactable panel blocks and hears nothing", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    Square(engine, OverlayRoot(engine, "hud").node(), "button", kCentre, 100).Add<PointerLog>(journal, "button");
    // A full-screen overlay above every other root, with a handler of its own
    // that must stay silent when its group is not interactable.
    Entity& fade = Element(engine, OverlayRoot(engine, "fade", 100).node(), "fade", Stretched());
    fade.Get<UiImage>()->pointerTarget = c.overlayIsTarget;
    // Fully transparent, yet it still blocks in the first row: pointerTarget decides what is hit,
    // not the visible colour.
    fade.Get<UiImage>()->color = Rgba::clear();
    if (!c.overlayInteractable) {
      fade.Add<UiGroup>().interactable = false;
      fade.Add<PointerLog>(journal, "fade");
    }
    Tap(kCentre);
    EXPECT_EQ(journal, c.expected);
    ClearScene();
  }
}

TEST_F(EventSystemTest, DropGoesToTheElementUnderThePointerAtRelease) {
  InterfaceRoot& root = OverlayRoot(engine, "garage");
  Entity& a = Square(engine, root.node(), "a", {200, 640}, 100);
  a.Add<DragLog>(journal, "a");
  Entity& b = Square(engine, root.node(), "b", {500, 640}, 100);
  DragLog& bLog = b.Add<DragLog>(journal, "b");

  input.PointerDown({200, 640});
  Frame();
  EXPECT_EQ(input.events().pressedEntity(), &a);
  // This is 150 pixels from the press, enough to start the drag, and lies between the two squares.
  // The dragged entity remains a wherever the pointer goes.
  input.PointerMoved({350, 640});
  Frame();
  EXPECT_EQ(input.events().draggedEntity(), &a);
  input.PointerMoved({500, 650});
  Frame();
  input.PointerUp({500, 650});
  Frame();
  // The drag events stay with a, and b hears just the drop, which comes after a's "up" and before
  // its "endDrag". A handler for the end of a drag can therefore count on the drop having been
  // delivered.
  EXPECT_EQ(journal, (Journal{"a.down", "a.beginDrag", "a.drag", "a.drag", "a.up", "b.drop", "a.endDrag"}));
  EXPECT_EQ(bLog.dropped, &a);
  // The drop still carries the point where the drag began, while its hit describes what lies under
  // the release.
  EXPECT_EQ(bLog.last.pressPosition, (Vec2{200, 640}));
  EXPECT_EQ(bLog.last.hit.entity, &b);
  EXPECT_EQ(input.events().draggedEntity(), nullptr);
}

TEST_F(EventSystemTest, LosingFocusEndsTheDragWithoutDropOrClick) {
  InterfaceRoot& root = OverlayRoot(engine, "garage");
  Square(engine, root.node(), "a", kCentre, 100).Add<DragLog>(journal, "a");
  input.PointerDown(kCentre);
  Frame();
  input.PointerMoved(kCentre + Vec2{0, 40});
  Frame();
  // The pointer rests at (360, 680), 40 pixels from the centre and so still over the square. It is
  // the lost focus, not the position, that withholds the drop.
  input.ReleasePointer();
  Frame();
  EXPECT_EQ(journal, (Journal{"a.down", "a.beginDrag", "a.drag", "a.up", "a.endDrag"}));

  // A tap afterwards is an ordinary click again.
  journal.clear();
  Tap(kCentre);
  EXPECT_EQ(journal, (Journal{"a.down", "a.up", "a.click"}));
}

TEST_F(EventSystemTest, DragThresholdGrowsWithScreenDensity) {
  struct Case {
    float dpi;
    float threshold;
  };
  // The threshold is 10 pixels at 96 dpi and grows in proportion: 192 dpi gives 10 * 192 / 96 =
  // 20. At 72 dpi the same sum would give 7.5, but 10 is the lower bound.
  for (const Case& c : {Case{96, 10}, Case{192, 20}, Case{400, 10 * 400 / 96.0f}, Case{72, 10}}) {
    Screen::SetDpi(c.dpi);
    EXPECT_FLOAT_EQ(input.events().dragThreshold(), c.threshold) << c.dpi << " dpi";
  }
}

TEST_F(EventSystemTest, WithoutAnElementThePressGoesToTheNearestColliderOnTheMainCameraRay) {
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  Entity& eye = engine.CreateEntity("camera");
  eye.node().SetPosition({0, 0, -10});
  eye.Add<Camera>().isMain = true;
  // Two tokens on the view axis, the near one in front of the far one, and a third to the side.
  Entity& near = engine.CreateEntity("near");
  near.Add<Collider>(Collider::Box{{}, Vec3::one()});
  near.Add<DragLog>(journal, "near");
  Entity& far = engine.CreateEntity("far");
  far.node().SetPosition({0, 0, 5});
  far.Add<Collider>(Collider::Box{{}, Vec3::one()});
  far.Add<DragLog>(journal, "far");
  Entity& side = engine.CreateEntity("side");
  side.node().SetPosition({3, 0, 0});
  side.Add<Collider>(Collider::Box{{}, Vec3::one()});
  DragLog& sideLog = side.Add<DragLog>(journal, "side");
  Frame();
  // Projected through the camera rather than written as a pixel, so the test does not depend on
  // the camera's field of view.
  Vec3 sideOnScreen = eye.Get<Camera>()->WorldToScreenPoint({3, 0, 0});
  Vec2 sidePoint{sideOnScreen.x, sideOnScreen.y};

  Tap(kCentre);
  EXPECT_EQ(journal, (Journal{"near.down", "near.up", "near.click"}));

  // Dragging the near token onto the side one drops it there.
  journal.clear();
  input.PointerDown(kCentre);
  Frame();
  input.PointerMoved(sidePoint);
  Frame();
  input.PointerUp(sidePoint);
  Frame();
  EXPECT_EQ(journal, (Journal{"near.down", "near.beginDrag", "near.drag", "near.up", "side.drop", "near.endDrag"}));
  EXPECT_EQ(sideLog.dropped, &near);
  EXPECT_EQ(sideLog.last.hit.collider, side.Get<Collider>());
  // The side token's front face, within the physics' collision margin.
  EXPECT_NEAR(sideLog.last.hit.point.z, -0.5f, 0.05f);
  EXPECT_FALSE(sideLog.last.hit.isInterface());

  // An interface element over the token takes the press instead.
  journal.clear();
  Square(engine, OverlayRoot(engine, "hud").node(), "button", kCentre, 100).Add<PointerLog>(journal, "button");
  Tap(kCentre);
  EXPECT_EQ(journal, (Journal{"button.down", "button.up", "button.click"}));
}
