/*
 * Builds a fixed scene for looking at the renderer: a road with trees and obstacles, six armed
 * cars, smoke, a beam and a full interface, so that meshes, particles, lines, text and images
 * appear together. Register hands Build to the scene manager, and Build makes the camera first and
 * then calls one function per group. Those groups rest on small helpers: Root and Part for things
 * in the world, Element, Image and Label for the interface. Positions are written out or computed
 * from loop counters, so each build lays out the same scene.
 */
#include "RendererTestScene.h"

#include <string>

#include "TestSceneMotion.h"
#include "platform/camera/Camera.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/effects/Emitter.h"
#include "platform/effects/HitFlash.h"
#include "platform/effects/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiShadow.h"

namespace {

using P = MeshRenderer::Primitive;

// Bright, saturated low-poly colours.
constexpr Rgba kRoad = Rgba::FromBytes(84, 90, 104);
constexpr Rgba kGrass = Rgba::FromBytes(118, 200, 84);
constexpr Rgba kLine = Rgba::FromBytes(250, 250, 240);
constexpr Rgba kKerb = Rgba::FromBytes(236, 72, 72);
constexpr Rgba kTyre = Rgba::FromBytes(40, 40, 48);
constexpr Rgba kGlass = Rgba::FromBytes(150, 220, 255);
constexpr Rgba kTrunk = Rgba::FromBytes(140, 92, 54);
constexpr Rgba kLeaves = Rgba::FromBytes(46, 170, 90);
constexpr Rgba kOrange = Rgba::FromBytes(255, 130, 30);
constexpr Rgba kWhite = Rgba::FromBytes(255, 255, 255);
constexpr Rgba kBarrel = Rgba::FromBytes(220, 50, 60);
constexpr Rgba kGun = Rgba::FromBytes(70, 76, 92);

// Given to the enemy cars and the smoke. Car also compares with it to choose the flash interval
// and the colour of the health bar.
constexpr int kEnemyLayer = 9;

// Position and angles are relative to the parent. The size goes to the renderer's own localScale
// and not to the node. The layer is copied from the parent, so the parent must have its layer
// before parts are added.
Entity& Part(Scene& scene, Entity& parent, const char* name, P kind, Rgba colour, Vec3 at, Vec3 size,
             Vec3 euler = Vec3::zero()) {
  Entity& e = scene.CreateEntity(name, &parent.node());
  e.node().SetLocalPosition(at);
  e.node().SetLocalEulerAngles(euler);
  e.SetLayer(parent.layer());
  auto& r = e.Add<MeshRenderer>(kind, colour);
  r.localScale = size;
  return e;
}

// Makes an entity with no parent to hang parts on. Its layer is set here, in time for Part to copy
// it.
Entity& Root(Scene& scene, const char* name, Vec3 at, int layer = 0) {
  Entity& e = scene.CreateEntity(name);
  e.node().SetLocalPosition(at);
  e.SetLayer(layer);
  return e;
}

// A small interface in the world above its owner: a dark backing and, over it, a coloured bar
// filled to share, where 1 is full.
void HealthBar(Scene& scene, Entity& owner, const Camera& camera, float share, Rgba fill) {
  Entity& root = scene.CreateEntity("HealthBar", &owner.node());
  root.SetLayer(owner.layer());
  root.node().SetLocalPosition({0.0f, 1.55f, 0.0f});
  // Takes the camera's rotation as it is now, so that the bar faces the view. The camera must have
  // its final angles before a car is built.
  root.node().SetRotation(camera.node().rotation());
  // Interface units become hundredths of a world unit: 130 by 20 is 1.3 by 0.2, as wide as the
  // car's body.
  root.node().SetLocalScale(Vec3::one() * 0.01f);
  auto& canvas = root.Add<InterfaceRoot>();
  canvas.renderMode = InterfaceRoot::RenderMode::World;
  root.Add<UiRect>().SetSizeDelta({130, 20});
  Entity& back = scene.CreateEntity("Back", &root.node());
  auto& backRect = back.Add<UiRect>();
  backRect.SetAnchors({0, 0}, {1, 1});
  backRect.SetSizeDelta({0, 0});
  back.Add<UiImage>().color = Rgba::FromBytes(30, 30, 40, 200);
  Entity& bar = scene.CreateEntity("Fill", &root.node());
  auto& barRect = bar.Add<UiRect>();
  barRect.SetAnchors({0, 0}, {1, 1});
  // With anchors at the corners the size is relative to the parent, so -6 gives 124 by 14 and
  // leaves a rim of the backing visible.
  barRect.SetSizeDelta({-6, -6});
  auto& image = bar.Add<UiImage>();
  image.color = fill;
  image.SetFillAmount(share);
}

// Puts a car together around a point on the ground at its centre; z runs along the car, with the
// gun pointing to positive z. The layer decides whether it is an enemy, and phase sets its motion
// apart from that of the other cars.
void Car(Scene& scene, const Camera& camera, const char* name, Vec3 at, Rgba body, int layer, float share,
         float phase) {
  Entity& car = Root(scene, name, at, layer);
  Part(scene, car, "Body", P::Box, body, {0, 0.55f, 0}, {1.3f, 0.5f, 2.3f});
  Part(scene, car, "Cabin", P::Box, body * 0.85f + Rgba(0.1f, 0.1f, 0.1f, 0.15f), {0, 0.98f, -0.25f}, {1.1f, 0.4f, 1.1f});
  // The cabin ends at z = -0.25 + 0.55 = 0.3 and the windscreen begins at 0.47 - 0.17 = 0.3, so
  // the two meet without a gap.
  Part(scene, car, "Windscreen", P::Wedge, kGlass, {0, 0.98f, 0.47f}, {1.0f, 0.38f, 0.34f});
  // Bit 0 of i picks the side and bit 1 the axle: 0 is (-0.62, -0.72), 1 is (0.62, -0.72), 2 is
  // (-0.62, 0.72). The turn of 90 degrees about z lays the cylinder on its side, so the 0.26 is
  // the width of the tyre.
  for (int i = 0; i < 4; ++i) {
    const float x = (i & 1) ? 0.62f : -0.62f;
    const float z = (i & 2) ? 0.72f : -0.72f;
    Part(scene, car, "Wheel", P::Cylinder, kTyre, {x, 0.32f, z}, {0.62f, 0.26f, 0.62f}, {0, 0, 90});
  }
  Part(scene, car, "Turret", P::Cylinder, kGun, {0, 1.3f, -0.25f}, {0.55f, 0.22f, 0.55f});
  // Turned 90 degrees about x so that the capsule's long axis lies along the car.
  Part(scene, car, "Barrel", P::Capsule, kGun, {0, 1.32f, 0.3f}, {0.26f, 1.0f, 0.26f}, {90, 0, 0});
  auto& flash = car.Add<HitFlash>();
  flash.colour = Rgba(1.0f, 0.35f, 0.3f, 1.0f);
  flash.fadeOutSeconds = 0.4f;
  auto& motion = car.Add<TestSceneMotion>();
  motion.phase = phase;
  motion.swayMetres = 0.3f;
  // Enemies get different intervals through their phase: 0.2 gives 1.5 s and 0.7 gives 2 s. Other
  // cars get 0.
  motion.flashEverySeconds = layer == kEnemyLayer ? 1.3f + phase : 0.0f;
  HealthBar(scene, car, camera, share, layer == kEnemyLayer ? Rgba::FromBytes(255, 70, 70) : Rgba::FromBytes(90, 230, 90));
}

void Tree(Scene& scene, Vec3 at, float height) {
  Entity& tree = Root(scene, "Tree", at);
  Part(scene, tree, "Trunk", P::Cylinder, kTrunk, {0, height * 0.2f, 0}, {0.35f, height * 0.4f, 0.35f});
  Part(scene, tree, "Crown", P::Cone, kLeaves, {0, height * 0.65f, 0}, {1.7f, height * 0.8f, 1.7f});
  Part(scene, tree, "Top", P::Cone, kLeaves * 1.1f, {0, height * 0.95f, 0}, {1.2f, height * 0.5f, 1.2f});
}

// The ground's parts are placed relative to z = 60, while trees and hills have roots of their own
// and use world positions.
void Road(Scene& scene) {
  Entity& ground = Root(scene, "Ground", {0, 0, 60});
  // The grass lies at -0.02 and the top of the road at -0.05 + 0.05 = 0. Keeping the two surfaces
  // apart avoids flicker where they overlap.
  Part(scene, ground, "Grass", P::Plane, kGrass, {0, -0.02f, 0}, {400, 1, 400});
  Part(scene, ground, "Road", P::Box, kRoad, {0, -0.05f, 0}, {8, 0.1f, 300});
  Part(scene, ground, "KerbLeft", P::Box, kKerb, {-4.1f, 0, 0}, {0.35f, 0.14f, 300});
  Part(scene, ground, "KerbRight", P::Box, kKerb, {4.1f, 0, 0}, {0.35f, 0.14f, 300});
  // The dashes run from world z = -10 to 164 in steps of 6. Their tops are at 0.015, just above
  // the road.
  for (int i = 0; i < 30; ++i)
    Part(scene, ground, "Lane", P::Box, kLine, {0, 0.005f, -70.0f + static_cast<float>(i) * 6.0f}, {0.22f, 0.02f, 2.6f});
  // One tree on each side per step. The remainders vary distance and height without random
  // numbers: i = 5 gives a left tree at x = -9, z = 41, height 3.6, and a right one at x = 7.5, z
  // = 45, height 4.7.
  for (int i = 0; i < 14; ++i) {
    const float z = -4.0f + static_cast<float>(i) * 9.0f;
    Tree(scene, {-7.0f - static_cast<float>(i % 3), 0, z}, 3.0f + static_cast<float>(i % 4) * 0.6f);
    Tree(scene, {7.5f + static_cast<float>((i + 1) % 3), 0, z + 4.0f}, 3.2f + static_cast<float>((i + 2) % 4) * 0.5f);
  }
  // The centres lie below ground so that only the caps show: -6 + 15 and -8 + 17 both put the
  // summit at 9.
  Entity& hills = Root(scene, "Hills", {0, 0, 150});
  Part(scene, hills, "Hill", P::Sphere, kGrass * 0.85f, {-40, -6, 0}, {60, 30, 40});
  Part(scene, hills, "Hill", P::Sphere, kGrass * 0.9f, {35, -8, 20}, {70, 34, 40});
}

void Obstacles(Scene& scene) {
  Entity& cones = Root(scene, "Cones", {-2.2f, 0, 16});
  // The middle cone stands 0.6 further back than its neighbours. Each piece is raised by its own
  // offset, so that cone and foot rest on the ground.
  for (int i = 0; i < 3; ++i) {
    const Vec3 at{static_cast<float>(i) * 0.9f, 0, static_cast<float>(i % 2) * 0.6f};
    Part(scene, cones, "Cone", P::Cone, kOrange, at + Vec3(0, 0.4f, 0), {0.55f, 0.8f, 0.55f});
    Part(scene, cones, "Stripe", P::Cylinder, kWhite, at + Vec3(0, 0.38f, 0), {0.36f, 0.1f, 0.36f});
    Part(scene, cones, "Foot", P::Box, kOrange * 0.8f, at + Vec3(0, 0.03f, 0), {0.7f, 0.06f, 0.7f});
  }
  Entity& barrels = Root(scene, "Barrels", {2.4f, 0, 21});
  Part(scene, barrels, "Barrel", P::Cylinder, kBarrel, {0, 0.5f, 0}, {0.8f, 1.0f, 0.8f});
  Part(scene, barrels, "Barrel", P::Cylinder, kBarrel, {0.9f, 0.5f, 0.4f}, {0.8f, 1.0f, 0.8f});
  Part(scene, barrels, "Hoop", P::Cylinder, Rgba::FromBytes(250, 210, 60), {0, 0.7f, 0}, {0.84f, 0.08f, 0.84f});
  Entity& barrier = Root(scene, "Barrier", {-0.5f, 0, 27});
  // The centres are 0.8 apart and each stripe is 0.8 wide, so the four join into one bar of 3.2 in
  // alternating colours.
  for (int i = 0; i < 4; ++i)
    Part(scene, barrier, "Stripe", P::Box, (i % 2) != 0 ? kWhite : kKerb, {-1.2f + static_cast<float>(i) * 0.8f, 0.7f, 0},
         {0.8f, 0.35f, 0.2f});
  Part(scene, barrier, "Leg", P::Box, kGun, {-1.4f, 0.35f, 0}, {0.12f, 0.7f, 0.12f});
  Part(scene, barrier, "Leg", P::Box, kGun, {1.4f, 0.35f, 0}, {0.12f, 0.7f, 0.12f});
  Entity& ramp = Root(scene, "Ramp", {2.5f, 0, 34});
  Part(scene, ramp, "Ramp", P::Wedge, Rgba::FromBytes(255, 200, 50), {0, 0.4f, 0}, {2.0f, 0.8f, 2.4f}, {0, 180, 0});
}

// Smoke rises near to, and a beam runs from from to a point 0.9 above to.
void Effects(Scene& scene, Vec3 from, Vec3 to) {
  Entity& smoke = Root(scene, "Smoke", to + Vec3(0.3f, 1.0f, 0.8f), kEnemyLayer);
  // A positive angle about x tips the camera down, so -90 points this node's forward axis straight
  // up.
  smoke.node().SetLocalEulerAngles({-90, 0, 0});
  auto& e = smoke.Add<Emitter>();
  // At 40 a second and at most 1.6 s of life about 64 particles exist at once, so this limit is
  // not reached.
  e.maxParticles = 120;
  e.ratePerSecond = 40;
  e.lifetimeMinSeconds = 1.0f;
  e.lifetimeMaxSeconds = 1.6f;
  e.speedMin = 0.8f;
  e.speedMax = 1.6f;
  e.sizeMin = 0.4f;
  e.sizeMax = 0.7f;
  e.radius = 0.2f;
  e.sizeOverLife = KeyCurve::Linear(0, 0.6f, 1, 1.8f);
  e.startColour = Rgba(0.45f, 0.45f, 0.5f, 0.8f);
  // Alpha falls to 0 at the end of life, so particles fade out instead of vanishing at a visible
  // size.
  e.colourOverLife = {{0, Rgba(1, 0.8f, 0.4f, 1)}, {0.3f, Rgba(1, 1, 1, 0.8f)}, {1, Rgba(1, 1, 1, 0)}};
  // A fixed seed makes the random choices start from the same state in every run.
  e.randomSeed = 7;

  Entity& beam = Root(scene, "Beam", from);
  auto& line = beam.Add<LineRenderer>();
  const Vec3 points[2] = {from, to + Vec3(0, 0.9f, 0)};
  line.SetPoints(points);
  line.width = 0.22f;
  line.colour = Rgba(0.35f, 0.95f, 1.0f, 0.9f);
}

// Both anchors are the same point, so size is absolute and position is an offset from that point
// of the parent. It returns the rectangle, through which the callers reach the entity to add to
// it.
UiRect& Element(Scene& scene, Entity& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  Entity& e = scene.CreateEntity(name, &parent.node());
  auto& r = e.Add<UiRect>();
  r.SetAnchors(anchor, anchor);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(position);
  return r;
}

UiImage& Image(Scene& scene, Entity& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, Rgba colour,
               UiImage::Shape shape = UiImage::Shape::Rectangle, const char* sprite = "") {
  UiRect& r = Element(scene, parent, name, anchor, position, size);
  auto& image = r.entity().Add<UiImage>();
  image.color = colour;
  image.shape = shape;
  image.sprite = sprite;
  return image;
}

// The text does not take the pointer, so it cannot block an element beneath it. Outline and shadow
// have fixed distances whatever the font size, the same for 30 as for 72.
TextLabel& Label(Scene& scene, Entity& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                 const char* text, int fontSize, TextLabel::Alignment alignment = TextLabel::Alignment::MiddleCenter,
                 Rgba colour = kWhite) {
  UiRect& r = Element(scene, parent, name, anchor, position, size);
  auto& label = r.entity().Add<TextLabel>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = colour;
  label.pointerTarget = false;
  auto& outline = r.entity().Add<UiOutline>();
  outline.effectDistance = {2.5f, -2.5f};
  outline.effectColor = Rgba(0.05f, 0.08f, 0.2f, 1.0f);
  auto& shadow = r.entity().Add<UiShadow>();
  shadow.effectDistance = {0, -5};
  shadow.effectColor = Rgba(0, 0, 0, 0.35f);
  return label;
}

// Positions and sizes below are in units of a 720 by 1280 portrait screen, which the scaler fits
// to the real one, weighing width and height equally.
void Interface(Scene& scene) {
  Entity& root = scene.CreateEntity("Interface");
  root.Add<InterfaceRoot>().sortOrder = 10;
  auto& scaler = root.Add<InterfaceScaler>();
  scaler.scaleMode = InterfaceScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {720, 1280};
  scaler.matchWidthOrHeight = 0.5f;

  // Anchors count from the bottom left corner, so elements at the top need a negative y offset to
  // come into view and those at the bottom a positive one.
  const Vec2 top{0.5f, 1.0f}, topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottom{0.5f, 0.0f};
  // Coins, top left.
  Image(scene, root, "CoinPanel", topLeft, {150, -70}, {250, 74}, Rgba(0.05f, 0.1f, 0.25f, 0.45f),
        UiImage::Shape::RoundedRectangle);
  Image(scene, root, "Coin", topLeft, {62, -70}, {64, 64}, kWhite, UiImage::Shape::Rectangle, "coin");
  Label(scene, root, "Coins", topLeft, {175, -70}, {170, 64}, "12 450", 40, TextLabel::Alignment::MiddleLeft);
  // Level, top centre; health, top right.
  Label(scene, root, "Level", top, {0, -160}, {600, 90}, "LEVEL 7", 72);
  Image(scene, root, "Heart", topRight, {-250, -70}, {60, 60}, kWhite, UiImage::Shape::Rectangle, "heart");
  Image(scene, root, "HealthBack", topRight, {-125, -70}, {180, 34}, Rgba(0.05f, 0.1f, 0.25f, 0.55f),
        UiImage::Shape::RoundedRectangle);
  // Ten units smaller each way than its backing, which leaves a rim of 5 all round.
  Image(scene, root, "Health", topRight, {-125, -70}, {170, 24}, Rgba::FromBytes(255, 80, 90),
        UiImage::Shape::RoundedRectangle).SetFillAmount(0.7f);
  // Progress along the level.
  Image(scene, root, "ProgressBack", top, {0, -240}, {420, 26}, Rgba(1, 1, 1, 0.5f), UiImage::Shape::RoundedRectangle);
  Image(scene, root, "Progress", top, {0, -240}, {420, 26}, Rgba::FromBytes(255, 200, 40), UiImage::Shape::RoundedRectangle)
      .SetFillAmount(0.45f);
  // The bar is 420 wide and centred, so it ends at x = 210 and this icon sits just past the end.
  Image(scene, root, "Boss", top, {230, -240}, {54, 54}, kWhite, UiImage::Shape::Rectangle, "warning");
  // Bottom: the play button, the hint hand and a car badge.
  Image(scene, root, "ButtonShadow", bottom, {0, 222}, {440, 130}, Rgba(0.1f, 0.3f, 0.05f, 1.0f),
        UiImage::Shape::RoundedRectangle);
  Image(scene, root, "Button", bottom, {0, 232}, {440, 130}, Rgba::FromBytes(110, 220, 60), UiImage::Shape::RoundedRectangle);
  Label(scene, root, "Play", bottom, {0, 232}, {400, 110}, "TAP TO PLAY", 56);
  Image(scene, root, "Hand", bottom, {150, 150}, {110, 110}, kWhite, UiImage::Shape::Rectangle, "hand");
  Image(scene, root, "CarBadge", bottom, {-270, 232}, {120, 120}, Rgba(1, 1, 1, 0.9f), UiImage::Shape::Circle);
  Image(scene, root, "Car", bottom, {-270, 232}, {96, 96}, kWhite, UiImage::Shape::Rectangle, "car");
  // The reference is kept because the fill direction has to be changed after the image is made.
  auto& cooldown =
      Image(scene, root, "Cooldown", bottom, {270, 232}, {110, 110}, Rgba(1, 1, 1, 0.85f), UiImage::Shape::Circle);
  cooldown.fillDirection = UiImage::FillDirection::RadialClockwise;
  cooldown.SetFillAmount(0.65f);
  Label(scene, root, "Caption", bottom, {0, 60}, {700, 50}, "renderer test scene", 30);
  // A hidden panel: its group's alpha of 0 hides everything under it.
  Entity& hidden = Element(scene, root, "HiddenPanel", {0.5f, 0.5f}, {0, 0}, {500, 300}).entity();
  hidden.Add<UiGroup>().alpha = 0.0f;
  // Large, central and opaque black, so it is plain to see if the group's alpha fails to reach its
  // children.
  Image(scene, hidden, "HiddenBack", {0.5f, 0.5f}, {0, 0}, {500, 300}, Rgba::black());
}

}  // namespace

void RendererTestScene::Register(SceneManager& scenes) { scenes.Register(0, kName, Build); }

// The camera comes first and has its angles before any car is made, because every health bar
// copies its rotation. The rest could be built in another order as far as the positions go.
void RendererTestScene::Build(Scene& scene) {
  Entity& eye = Root(scene, "Main Camera", {0, 12.5f, -13.5f});
  eye.node().SetLocalEulerAngles({34, 0, 0});
  auto& camera = eye.Add<Camera>();
  camera.isMain = true;
  camera.fieldOfView = 60;
  camera.farClipPlane = 400;

  Road(scene);
  Obstacles(scene);
  const Rgba convoy[4] = {Rgba::FromBytes(40, 150, 255), Rgba::FromBytes(255, 196, 30), Rgba::FromBytes(160, 90, 255),
                          Rgba::FromBytes(30, 210, 170)};
  // The last two arguments are health and phase. The phases differ so that the cars of the convoy
  // do not sway in step.
  Car(scene, camera, "Car", {-1.6f, 0, 0}, convoy[0], 0, 1.0f, 0.0f);
  Car(scene, camera, "Car", {1.6f, 0, 0.4f}, convoy[1], 0, 0.8f, 0.3f);
  Car(scene, camera, "Car", {-1.6f, 0, -3.6f}, convoy[2], 0, 0.55f, 0.6f);
  Car(scene, camera, "Car", {1.6f, 0, -3.2f}, convoy[3], 0, 0.9f, 0.9f);
  Car(scene, camera, "Enemy", {-1.2f, 0, 9.0f}, Rgba::FromBytes(235, 60, 70), kEnemyLayer, 0.6f, 0.2f);
  Car(scene, camera, "Enemy", {2.0f, 0, 11.5f}, Rgba::FromBytes(60, 60, 70), kEnemyLayer, 0.35f, 0.7f);
  // The beam starts at the gun's height of 1.32 in front of the second car and ends at the first
  // enemy. The points are written out again here, so moving either car means changing them too.
  Effects(scene, {1.6f, 1.32f, 1.4f}, {-1.2f, 0, 9.0f});
  Interface(scene);
}
