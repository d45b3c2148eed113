// Small scenes drawn offscreen, checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "OffscreenFixture.h"
#include "platform/effects/Emitter.h"
#include "platform/effects/HitFlash.h"
#include "platform/effects/LineRenderer.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace {

// Each test builds a tiny scene through helpers that attach components to fresh entities, calls
// Draw to step the engine once and render into the 96 by 160 target, then reads pixels back and
// compares them within a tolerance, often along with the renderer's counters. Scenes are live:
// tests change a field or destroy an entity between draws and expect the next draw to show it.
// Expected colours hold because the fixture sets flat light, so a face turned to the camera shows
// its own colour, while upward faces are brighter by a factor of 1.12. Pixel positions count y
// from the bottom and follow from the camera's view, about 11.5 m tall at 10 m ahead.
constexpr Rgba kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Rgba kGreen{0.1f, 0.8f, 0.2f, 1.0f};
constexpr Rgba kBlue{0.1f, 0.2f, 0.9f, 1.0f};

class RendererTest : public OffscreenFixture {
 protected:
  // The box is centred on `at`, so its front face lies half its depth nearer: a unit box at z = 5
  // is met at 4.5. Coverage estimates in the tests depend on that front face, not on the centre.
  MeshRenderer& AddBox(Vec3 at, Rgba colour, int layer = 0, Vec3 size = Vec3::one()) {
    Entity& e = engine().CreateEntity("Box");
    e.SetLayer(layer);
    e.node().SetPosition(at);
    auto& r = e.Add<MeshRenderer>(MeshRenderer::Primitive::Box, colour);
    r.localScale = size;
    return r;
  }

  // An overlay root over the whole screen at scale 1: element positions are pixels.
  Entity& AddOverlay(int sortOrder = 0) {
    Entity& e = engine().CreateEntity("Overlay");
    e.Add<InterfaceRoot>().sortOrder = sortOrder;
    return e;
  }

  // An element with its lower-left corner at (x, y) pixels and that size.
  Entity& AddElement(Entity& parent, float x, float y, float w, float h) {
    Entity& e = engine().CreateEntity("Element", &parent.node());
    auto& r = e.Add<UiRect>();
    // With both anchors on the parent's lower-left corner the size delta is the whole size, and
    // with the pivot at the element's own lower-left corner the anchored position is that corner.
    // Changing either the anchors or the pivot would shift every pixel the interface tests probe.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
    return e;
  }

  // A World interface root at `at`, 1 cm a unit, `size` units square, filled blue.
  Entity& AddWorldBar(Vec3 at, float size, int layer = 0) {
    Entity& root = engine().CreateEntity("Bar");
    root.SetLayer(layer);
    root.node().SetPosition(at);
    // The scale turns units into metres: a size of 100 gives a bar 1 m square and 200 one of 2 m.
    root.node().SetLocalScale(Vec3::one() * 0.01f);
    root.Add<InterfaceRoot>().renderMode = InterfaceRoot::RenderMode::World;
    root.Add<UiRect>().SetSizeDelta({size, size});
    Entity& fill = engine().CreateEntity("Fill", &root.node());
    auto& rect = fill.Add<UiRect>();
    // Anchors spread over the whole parent with a zero size delta make the fill exactly as large
    // as the root, so `size` is set in one place only.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    fill.Add<UiImage>().color = kBlue;
    return root;
  }

  // The returned reference lets a test alter the image's shape or fill between draws; it dies with
  // the image's entity.
  UiImage& AddImage(Entity& parent, float x, float y, float w, float h, Rgba colour) {
    auto& image = AddElement(parent, x, y, w, h).Add<UiImage>();
    image.color = colour;
    return image;
  }

  // Pixels in a screen rectangle that differ from the background.
  int Changed(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Near(At(x, y), kBackground, 0.03f) ? 0 : 1;
    return n;
  }
};

TEST_F(RendererTest, ABoxInFrontOfTheCameraFillsTheCentreInItsColour) {
  AddCamera();
  // The front face is 4.5 m away, where half the view's height is about 2.6 m, so the box covers
  // some 15 pixels either side of the centre and leaves the corner probe at (2, 2) clear.
  AddBox({0, 0, 5}, kRed);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kRed)) << Describe(AtCentre());
  EXPECT_TRUE(Near(At(2, 2), kBackground)) << "corners stay the clear colour: " << Describe(At(2, 2));
  EXPECT_EQ(renderer().stats().meshInstances, 1);
}

TEST_F(RendererTest, ABoxBehindTheCameraOrHiddenIsNotDrawn) {
  struct Case {
    const char* name;
    Vec3 at;
    bool visibleFlag;
    bool active;
  };
  // Each row breaks just one condition for being drawn and keeps the others good, so a failure
  // names the check that was lost.
  const Case cases[] = {
      {"behind the camera", {0, 0, -5}, true, true},
      {"visible flag off", {0, 0, 5}, false, true},
      {"entity inactive", {0, 0, 5}, true, false},
  };
  AddCamera();
  for (const Case& c : cases) {
    MeshRenderer& box = AddBox(c.at, kRed);
    box.visible = c.visibleFlag;
    box.entity().SetActive(c.active);
    Draw();
    EXPECT_TRUE(Near(AtCentre(), kBackground)) << c.name << ": " << Describe(AtCentre());
    // The box must go before the next case, or a leftover could decide what the next draw shows.
    // The `box` reference is dead after this.
    engine().DestroyImmediate(box.entity());
  }
}

TEST_F(RendererTest, MeshesWhollyOutOfViewAreLeftOutAndOnesReachingIntoItAreDrawn) {
  struct Case {
    const char* name;
    Vec3 at, size;
    bool culled;
    int x, y;  // a pixel it shows at when drawn
  };
  // The view at 10 m ahead is about 3.5 m wide and 11.5 m tall.
  const Case cases[] = {
      {"behind the camera", {0, 0, -5}, {1, 1, 1}, true, 0, 0},
      {"beyond the far plane", {0, 0, 2000}, {1, 1, 1}, true, 0, 0},
      {"off to the left", {-6, 0, 10}, {1, 1, 1}, true, 0, 0},
      {"above", {0, 9, 10}, {1, 1, 1}, true, 0, 0},
      {"a long one off to the left reaching in", {-6, 0, 10}, {9, 1, 1}, false, 2, kHeight / 2},
      {"a tall one above reaching in", {0, 9, 10}, {1, 9, 1}, false, kWidth / 2, kHeight - 2},
      {"a wide flat one below, seen across", {0, -1, 10}, {40, 0.1f, 40}, false, kWidth / 2, 2},
  };
  AddCamera();
  for (const Case& c : cases) {
    MeshRenderer& box = AddBox(c.at, kRed, 0, c.size);
    Draw();
    // With one mesh in the scene the counter is 0 or 1 for the latest draw; it has to start afresh
    // each frame for the later cases to hold.
    EXPECT_EQ(renderer().stats().culledInstances, c.culled ? 1 : 0) << c.name;
    if (!c.culled) {
      EXPECT_FALSE(Near(At(c.x, c.y), kBackground)) << c.name << ": " << Describe(At(c.x, c.y));
    }
    engine().DestroyImmediate(box.entity());
  }
}

TEST_F(RendererTest, RoundMeshesAFewPixelsAcrossTakeTheCoarseFormAndCoverWhatTheFullOneWould) {
  AddCamera();
  for (const MeshRenderer::Primitive kind : {MeshRenderer::Primitive::Sphere, MeshRenderer::Primitive::Cylinder}) {
    // The same mesh near (drawn in full) and four times as far (coarse): a
    // sixteenth of the pixels, give or take the coarser outline.
    int covered[2] = {0, 0};
    // `far` serves as the index into `covered` and as the expected number of coarse instances: 0
    // for the near draw, 1 for the far one.
    for (int far = 0; far < 2; ++far) {
      Entity& e = engine().CreateEntity("Round");
      e.node().SetPosition({0, 0, far == 1 ? 12.0f : 3.0f});
      e.Add<MeshRenderer>(kind, kRed);
      Draw();
      EXPECT_EQ(renderer().stats().coarseInstances, far) << static_cast<int>(kind) << (far ? " far" : " near");
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) covered[far] += Near(At(x, y), kBackground) ? 0 : 1;
      engine().DestroyImmediate(e);
    }
    // Stops the test before the division below if the far mesh left no pixel.
    ASSERT_GT(covered[1], 0);
    const float ratio = static_cast<float>(covered[0]) / static_cast<float>(covered[1]);
    // Four times the distance shrinks both width and height to a quarter, hence 16 times fewer
    // pixels. The bounds allow ratios from 12.8 to 20 for the coarser outline and for whole pixels
    // on a small shape.
    EXPECT_GT(ratio, 16.0f * 0.8f) << static_cast<int>(kind) << ": " << covered[0] << " near, " << covered[1] << " far";
    EXPECT_LT(ratio, 16.0f * 1.25f) << static_cast<int>(kind) << ": " << covered[0] << " near, " << covered[1] << " far";
  }
}

TEST_F(RendererTest, TheNearerOfTwoBoxesHidesTheFartherWhateverTheOrder) {
  AddCamera();
  AddBox({0, 0, 4}, kGreen);
  // Painting in the order of adding would leave red at the centre, so green there shows that depth
  // decides. Red's front face is at 7.5 m, green's at 3.5 m.
  AddBox({0, 0, 8}, kRed, 0, {3, 3, 1});  // larger and behind, added second
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kGreen)) << Describe(AtCentre());
}

TEST_F(RendererTest, CullingMasksChooseWhichLayersACameraDraws) {
  struct Case {
    LayerBits mask;
    Rgba expected;
  };
  // The box is on layer 9. The third mask holds other layers and the last holds none, and both
  // still expect the background: a camera that draws no mesh must still clear.
  const Case cases[] = {
      {LayerBits::All(), kRed},
      {LayerBits::Of(9), kRed},
      {LayerBits::Of(0) | LayerBits::Of(3), kBackground},
      {LayerBits::None(), kBackground},
  };
  Camera& camera = AddCamera();
  AddBox({0, 0, 5}, kRed, 9);
  for (const Case& c : cases) {
    camera.cullingMask = c.mask;
    Draw();
    EXPECT_TRUE(Near(AtCentre(), c.expected)) << "mask " << c.mask.bits << ": " << Describe(AtCentre());
  }
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndADepthOnlyClearKeepsThePictureBelow) {
  // This camera keeps its default depth, which must lie between the 1 and the -1 given to the
  // second one for the order to flip halfway through the test.
  Camera& first = AddCamera();
  first.cullingMask = LayerBits::Of(0);
  AddBox({0, 0, 5}, kRed, 0, {3, 3, 1});
  // Green is never expected on screen: it would appear only if the depth-only clear also wiped the
  // colour.
  Camera& second = AddCamera(kGreen);
  second.clearFlags = Camera::ClearFlags::Depth;
  second.cullingMask = LayerBits::Of(1);
  second.depth = 1;
  AddBox({0, 0, 9}, kBlue, 1, {0.5f, 0.5f, 0.5f});  // farther, but drawn by the later camera
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kBlue)) << Describe(AtCentre());
  // The blue box reaches about 4 pixels from the centre and the red one about 46, so 25 pixels up
  // is red alone and shows that the first camera's picture survived.
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2 + 25), kRed)) << Describe(At(kWidth / 2, kHeight / 2 + 25));

  second.depth = -1;  // now it draws first, and the solid clear of the other wipes it
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kRed)) << Describe(AtCentre());
}

TEST_F(RendererTest, ADepthOnlyCameraDrawingNoOpaqueMeshBlendsOverEverythingBelowWithoutAClear) {
  // The first camera's near box would hide what the second draws farther away
  // had the second kept the first one's depth.
  Camera& first = AddCamera();
  first.cullingMask = LayerBits::Of(0);
  AddBox({0, 0, 4}, kRed, 0, {3, 3, 1});
  Camera& second = AddCamera();
  second.clearFlags = Camera::ClearFlags::Depth;
  second.cullingMask = LayerBits::Of(1);
  second.depth = 1;
  // The bar is 1 m square at 8 m, about 9 pixels either side of the centre. The glass reaches past
  // both sides of the view, so x = 8 shows glass without bar, and the red box behind that pixel
  // also spans the full width.
  AddWorldBar({0, 0, 8}, 100, 1);
  MeshRenderer& glass = AddBox({0, 0, 9}, Rgba(0.1f, 0.8f, 0.2f, 0.5f), 1, {8, 0.5f, 0.5f});  // blended, below the bar
  Draw();
  // The spared clear must not change the picture: both the bar and the glass lie behind the red
  // box's front face at 3.5 m, yet have to show over it.
  EXPECT_EQ(renderer().stats().depthClearsSpared, 1);
  EXPECT_TRUE(Near(AtCentre(), kBlue)) << "the bar over the nearer box: " << Describe(AtCentre());
  // Half of each colour: red 0.5 * 0.9 + 0.5 * 0.1 = 0.5, green 0.5 * 0.1 + 0.5 * 0.8 = 0.45, blue
  // 0.5 * 0.1 + 0.5 * 0.2 = 0.15.
  const Rgba halfGreenOverRed{0.5f, 0.45f, 0.15f, 1.0f};
  EXPECT_TRUE(Near(At(8, kHeight / 2), halfGreenOverRed)) << "the glass over the box: " << Describe(At(8, kHeight / 2));

  // An opaque mesh drawn by the second camera needs the clear after all.
  glass.color = kGreen;
  Draw();
  EXPECT_EQ(renderer().stats().depthClearsSpared, 0);
  EXPECT_TRUE(Near(At(8, kHeight / 2), kGreen)) << Describe(At(8, kHeight / 2));
  EXPECT_TRUE(Near(AtCentre(), kBlue)) << "the bar in front of the opaque box: " << Describe(AtCentre());
}

TEST_F(RendererTest, AnInterfaceImageDrawsAboveThe3DPicture) {
  AddCamera();
  AddBox({0, 0, 3}, kRed, 0, {4, 4, 1});
  Entity& overlay = AddOverlay();
  // The image spans x 30 to 66 and y 60 to 100, which holds the centre (48, 80) and leaves x = 10
  // to the box. The box fills the whole view, so no background takes part.
  AddImage(overlay, 30, 60, 36, 40, kBlue);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kBlue)) << Describe(AtCentre());
  EXPECT_TRUE(Near(At(10, kHeight / 2), kRed)) << "the box around the image: " << Describe(At(10, kHeight / 2));
}

TEST_F(RendererTest, AFillAmountOfHalfCoversHalfTheBarFromItsStart) {
  struct Case {
    UiImage::FillDirection direction;
    Vec2 filledPoint;  // as fractions of the bar
    Vec2 emptyPoint;
  };
  // Filled and empty points are mirror images across the bar's middle, so a fill from the wrong
  // end fails both checks. The radial case expects the right half: half a turn clockwise starting
  // from the top.
  const Case cases[] = {
      {UiImage::FillDirection::LeftToRight, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {UiImage::FillDirection::RightToLeft, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {UiImage::FillDirection::BottomToTop, {0.5f, 0.25f}, {0.5f, 0.75f}},
      {UiImage::FillDirection::TopToBottom, {0.5f, 0.75f}, {0.5f, 0.25f}},
      {UiImage::FillDirection::RadialClockwise, {0.75f, 0.5f}, {0.25f, 0.5f}},
  };
  AddCamera();
  Entity& overlay = AddOverlay();
  const float x = 8, y = 40, w = 80, h = 80;
  UiImage& bar = AddImage(overlay, x, y, w, h, kGreen);
  // Set once; changing the direction later must leave the amount alone.
  bar.SetFillAmount(0.5f);
  for (const Case& c : cases) {
    bar.fillDirection = c.direction;
    Draw();
    // Turns fractions of the bar into a pixel: (0.25, 0.5) gives 8 + 20 = 28 across and 40 + 40 =
    // 80 up.
    auto px = [&](Vec2 f) { return At(static_cast<int>(x + f.x * w), static_cast<int>(y + f.y * h)); };
    EXPECT_TRUE(Near(px(c.filledPoint), kGreen)) << static_cast<int>(c.direction) << ": " << Describe(px(c.filledPoint));
    EXPECT_TRUE(Near(px(c.emptyPoint), kBackground)) << static_cast<int>(c.direction) << ": " << Describe(px(c.emptyPoint));
  }
  // The left-to-right bar's covered width is half the bar, to a pixel.
  bar.fillDirection = UiImage::FillDirection::LeftToRight;
  Draw();
  int covered = 0;
  for (int px = 0; px < kWidth; ++px) covered += Near(At(px, static_cast<int>(y + h / 2)), kGreen) ? 1 : 0;
  // Half of the 80-pixel bar is 40, give or take one pixel at the cut edge. The points above would
  // not notice a fill of, say, 0.6.
  EXPECT_NEAR(covered, w / 2, 1);
}

TEST_F(RendererTest, AGroupAlphaOfZeroHidesItsChildrenAndHalfBlendsThem) {
  AddCamera(Rgba::black());
  Entity& overlay = AddOverlay();
  Entity& panel = AddElement(overlay, 0, 0, kWidth, kHeight);
  UiGroup& group = panel.Add<UiGroup>();
  // The image hangs two levels below the group, so the alpha has to pass through an element that
  // has no group of its own.
  Entity& nested = AddElement(panel, 0, 0, kWidth, kHeight);
  AddImage(nested, 20, 40, 56, 80, Rgba::white());
  struct Case {
    float alpha;
    float expectedGrey;
  };
  for (const Case& c : {Case{1.0f, 1.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}}) {
    group.alpha = c.alpha;
    Draw();
    const Rgba px = AtCentre();
    // White over black gives a grey equal to the alpha, so one channel is enough to check it.
    EXPECT_NEAR(px.r, c.expectedGrey, 0.03f) << "alpha " << c.alpha << ": " << Describe(px);
  }
}

TEST_F(RendererTest, TextIsDrawnWhereItsLabelIsAndNowhereElse) {
  AddCamera();
  Entity& overlay = AddOverlay();
  Entity& e = AddElement(overlay, 4, 100, 88, 40);
  TextLabel& label = e.Add<TextLabel>();
  label.SetText("HELLO");
  label.fontSize = 20;
  label.alignment = TextLabel::Alignment::MiddleCenter;
  label.color = Rgba::white();
  Draw();
  int white = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 4; x < 92; ++x) white += Near(At(x, y), Rgba::white(), 0.1f) ? 1 : 0;
  // The threshold only asks for a fair number of nearly white pixels out of 88 * 40 = 3520; the
  // exact shapes depend on the font.
  EXPECT_GT(white, 60) << "the label's rectangle holds the letters";
  EXPECT_EQ(Changed(0, 0, kWidth, 96), 0) << "nothing below the label";

  // The same glyphs again rasterise nothing new.
  const int rasterised = renderer().atlas().rasterisedCount();
  Draw();
  EXPECT_EQ(renderer().atlas().rasterisedCount(), rasterised);

  // An empty text must draw nothing and also leave nothing behind from the previous frame.
  label.SetText("");
  Draw();
  EXPECT_EQ(Changed(0, 0, kWidth, kHeight), 0);
}

TEST_F(RendererTest, CountersAndBannersFindTheirGlyphsReadyAtTheSizesTheyGrowThrough) {
  struct Case {
    int fontSize;
    const char* text;
  };
  const Case cases[] = {
      {11, "WONDERFUL!"}, {20, "LEVEL 12 -37 / 980 +5%"}, {34, "PERFECT! 0:45"}, {90, "NICE!"}, {120, "1024 x 3"},
  };
  AddCamera();
  Entity& overlay = AddOverlay();
  TextLabel& label = AddElement(overlay, 0, 0, kWidth, kHeight).Add<TextLabel>();
  label.alignment = TextLabel::Alignment::MiddleCenter;
  // Read before any draw: the atlas must already hold glyphs once the renderer is made. Every case
  // is measured against this first count, so a single glyph rasterised late fails its own case and
  // those after it.
  const int atStart = renderer().atlas().rasterisedCount();
  EXPECT_GT(atStart, 0);
  for (const Case& c : cases) {
    label.fontSize = c.fontSize;
    label.SetText(c.text);
    Draw();
    EXPECT_EQ(renderer().atlas().rasterisedCount(), atStart) << c.text << " at " << c.fontSize;
  }
  // Drawn at 120, the size left over from the last case. It proves the counter does move, without
  // which the equalities above would show nothing.
  label.SetText("quiet");  // other characters are rasterised when first drawn
  Draw();
  EXPECT_GT(renderer().atlas().rasterisedCount(), atStart);
}

TEST_F(RendererTest, AWorldInterfaceRootIsHiddenBehindNearerGeometry) {
  AddCamera();
  AddWorldBar({0, 0, 6}, 200);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kBlue)) << "the world image alone: " << Describe(AtCentre());
  AddBox({0, 0, 4}, kRed, 0, {0.5f, 0.5f, 0.5f});
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kRed)) << "a nearer box hides it: " << Describe(AtCentre());
  // The bar reaches about 23 pixels from the centre and the box about 9, so 20 pixels up is still
  // bar: the box hides only what lies behind it.
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2 + 20), kBlue)) << Describe(At(kWidth / 2, kHeight / 2 + 20));
}

TEST_F(RendererTest, AHitFlashTintsTheMeshesBelowItAndFadesAway) {
  AddCamera();
  MeshRenderer& box = AddBox({0, 0, 5}, Rgba(0.2f, 0.2f, 0.2f, 1.0f));
  Entity& parent = engine().CreateEntity("Car");
  HitFlash& flash = parent.Add<HitFlash>();
  flash.colour = Rgba(0.6f, 0.0f, 0.0f, 1.0f);
  flash.fadeOutSeconds = 0.5f;
  // The parent stands at the origin, so the box stays 5 m ahead whether parenting keeps its world
  // or its local position.
  box.entity().node().SetParent(&parent.node());
  // The flash is looked up when the renderer is enabled.
  box.SetEnabled(false);
  box.SetEnabled(true);
  flash.Flash();
  Draw();
  EXPECT_GT(AtCentre().r, 0.6f) << Describe(AtCentre());
  // 40 steps of 1/60 s are about 0.67 s, past the 0.5 s fade. No drawing is needed for time to
  // pass.
  for (int i = 0; i < 40; ++i) engine().Step(1.0f / 60.0f);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), Rgba(0.2f, 0.2f, 0.2f, 1.0f))) << "faded: " << Describe(AtCentre());
}

TEST_F(RendererTest, ParticlesAndLinesAreDrawnFacingTheCamera) {
  AddCamera();
  Entity& e = engine().CreateEntity("Sparks");
  e.node().SetPosition({0, 0, 6});
  Emitter& emitter = e.Add<Emitter>();
  // With no start of its own, no rate, no speed and a point shape, the one particle emitted by
  // hand stays at the entity's position. That makes both the centre pixel and the count of 1
  // certain.
  emitter.playOnAwake = false;
  emitter.ratePerSecond = 0;
  emitter.speedMin = emitter.speedMax = 0;
  emitter.sizeMin = emitter.sizeMax = 1.5f;
  emitter.shape = Emitter::Shape::Point;
  emitter.startColour = kGreen;
  emitter.Emit(1);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kGreen)) << Describe(AtCentre());
  EXPECT_EQ(renderer().stats().particles, 1);

  // The particle is nearer than the beam and would otherwise still be over the centre. The beam
  // runs corner to corner through (0, 0, 8), straight ahead of the camera.
  emitter.Clear();
  Entity& beam = engine().CreateEntity("Beam");
  LineRenderer& line = beam.Add<LineRenderer>();
  const Vec3 points[2] = {{-3, -3, 8}, {3, 3, 8}};
  line.SetPoints(points);
  line.width = 0.5f;
  line.colour = kRed;
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kRed)) << Describe(AtCentre());
  line.Hide();
  Draw();
  EXPECT_TRUE(Near(AtCentre(), kBackground)) << Describe(AtCentre());
}

TEST_F(RendererTest, AWarmSceneMakesNoNewGlStorageFromFrameToFrame) {
  AddCamera();
  // A grid of 20 columns by 15 rows: x runs from -10 to 9 and, by integer division, y from -7 to
  // 7. At 30 m it lies within the view, so the boxes are not simply culled.
  for (int i = 0; i < 300; ++i) AddBox({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 30}, kRed);
  Entity& overlay = AddOverlay();
  for (int i = 0; i < 40; ++i) {
    TextLabel& label = AddElement(overlay, 0, static_cast<float>(i * 4), kWidth, 20).Add<TextLabel>();
    label.SetText("Label " + std::to_string(i));
  }
  Entity& e = engine().CreateEntity("Sparks");
  e.node().SetPosition({0, 0, 10});
  Emitter& emitter = e.Add<Emitter>();
  emitter.maxParticles = 500;
  emitter.ratePerSecond = 600;
  // At 600 a second the cap of 500 can be reached in about 50 frames, if particles live that long;
  // 90 frames leave room for that.
  for (int i = 0; i < 90; ++i) Draw();  // the emitter fills up, the buffers grow to fit
  // A copy, so that later draws cannot change it. The two counters compared are running totals: a
  // warm value above zero has to stay the same over ten more frames.
  const Renderer::Stats warm = renderer().stats();
  EXPECT_GT(warm.storageGrowths, 0) << "the scene outgrew the first buffers, or this test shows nothing";
  for (int i = 0; i < 10; ++i) Draw();
  EXPECT_EQ(renderer().stats().storageGrowths, warm.storageGrowths);
  EXPECT_EQ(renderer().stats().glyphsRasterised, warm.glyphsRasterised);
}

TEST_F(RendererTest, TheSkyIsAGradientFromHorizonToZenith) {
  Camera& camera = AddCamera();
  camera.clearFlags = Camera::ClearFlags::Skybox;
  camera.node().SetRotation(Quat::Euler(-30, 0, 0));  // looking up a little
  const RenderSettings& s = RenderSettings::current();
  Draw();
  // Tilted up 30 degrees, with a view reaching about 30 degrees either way, the bottom row looks
  // level at the horizon and the top row about 60 degrees up.
  const Rgba top = At(kWidth / 2, kHeight - 1), low = At(kWidth / 2, 0);
  EXPECT_LT(top.r, low.r) << "bluer above: " << Describe(top) << " over " << Describe(low);
  // The top must also be clearly away from the horizon colour, so a nearly flat sky does not pass
  // on a tiny difference in red.
  EXPECT_GT(Vec3::Distance({top.r, top.g, top.b}, {s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b}), 0.1f);
}

TEST_F(RendererTest, GroundUnderHigherTopsIsLeftOutWithoutOpeningASeamAtTheirEdges) {
  // Water a gap under a verge, and a road box the verge runs into; looked at
  // from low beside the verge's edge, so that looks pass under it to the water.
  const Rgba kWater{0.1f, 0.3f, 0.7f, 1}, kVerge{0.7f, 0.6f, 0.3f, 1}, kRoad{0.3f, 0.3f, 0.35f, 1};
  auto plane = [&](Vec3 at, Vec3 size, Rgba colour) {
    Entity& e = engine().CreateEntity("Ground");
    e.node().SetPosition(at);
    e.Add<MeshRenderer>(MeshRenderer::Primitive::Plane, colour).localScale = size;
  };
  // The water lies 0.1 m under the verge, which spans x from -8 to 8. The camera at x = 9.5 stands
  // beyond that edge, where water cut back too far under the verge would open a gap.
  plane({0, -0.1f, 20}, {200, 1, 200}, kWater);
  plane({0, 0, 20}, {16, 1, 200}, kVerge);
  AddBox({0, 0.05f, 20}, kRoad, 0, {4, 0.1f, 200});
  // A clear colour unlike any ground, so an uncovered pixel cannot be mistaken for water, verge or
  // road.
  const Rgba kHole{1, 0, 1, 1};
  Camera& camera = AddCamera(kHole);
  camera.node().SetPosition({9.5f, 1.2f, 0});
  camera.node().SetRotation(Quat::Euler(12, -25, 0));
  Draw();
  EXPECT_EQ(renderer().stats().cutGroundPlanes, 2) << "the water and the verge";
  // Up-facing tops get a little extra light.
  auto lit = [](Rgba c) { return Rgba(c.r * 1.12f, c.g * 1.12f, c.b * 1.12f, 1); };
  // The horizon is 12 degrees over the centre, a fifth of the view's height: rows below kGround are ground.
  constexpr int kGround = kHeight / 2 + kHeight / 6;
  int holes = 0, water = 0, verge = 0, road = 0;
  for (int y = 0; y < kGround; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba c = At(x, y);
      holes += Near(c, kHole, 0.1f) ? 1 : 0;
      water += Near(c, lit(kWater)) ? 1 : 0;
      verge += Near(c, lit(kVerge)) ? 1 : 0;
      road += Near(c, lit(kRoad)) ? 1 : 0;
    }
  // Below the horizon every pixel is ground: none shows the clear colour through a cut.
  EXPECT_EQ(holes, 0);
  EXPECT_GT(water, 0);
  EXPECT_GT(verge, 0);
  EXPECT_GT(road, 0);
  // The lit colours are too far apart for one pixel to match two of them, so the sum reaches 96 *
  // 106 only if each pixel is exactly one ground. It also catches odd colours that the count of
  // holes would miss.
  EXPECT_EQ(water + verge + road, kWidth * kGround) << "ground colours only";
}

TEST_F(RendererTest, TheSkyBelowItsGradientIsThePlainGroundColourAndHasNoSeam) {
  struct Case {
    const char* name;
    float pitch;  // degrees, down
    bool allGround;
  };
  // Looking level, the bottom row points about 30 degrees down. At 70 degrees of pitch even the
  // top row points about 40 degrees down, so no part of the gradient is in view.
  const Case cases[] = {{"looking level", 0.0f, false}, {"looking down steeply", 70.0f, true}};
  Camera& camera = AddCamera();
  camera.clearFlags = Camera::ClearFlags::Skybox;
  const RenderSettings& s = RenderSettings::current();
  for (const Case& c : cases) {
    camera.node().SetRotation(Quat::Euler(c.pitch, 0, 0));
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, 0), s.skyGround, 0.01f)) << c.name << ": " << Describe(At(kWidth / 2, 0));
    if (c.allGround) {
      // With only ground in view the clear alone has to give the colour, and no band may be drawn.
      // The gradient checks below do not apply, so the case ends here.
      EXPECT_EQ(renderer().stats().skyBands, 0) << c.name;
      EXPECT_TRUE(Near(At(kWidth / 2, kHeight - 1), s.skyGround, 0.01f)) << c.name;
      continue;
    }
    EXPECT_GT(renderer().stats().skyBands, 0) << c.name;
    EXPECT_TRUE(Near(AtCentre(), s.skyHorizon, 0.03f)) << c.name << ": eye level " << Describe(AtCentre());
    // Up the screen the colour changes smoothly: the drawn bands meet the cleared part without a step.
    for (int y = 1; y < kHeight; ++y) {
      const Rgba a = At(kWidth / 2, y - 1), b = At(kWidth / 2, y);
      // Neighbouring rows may differ by 0.02 a channel: enough for the gradient's own slope, too
      // little for a visible edge. ASSERT stops at the first step instead of reporting each row.
      ASSERT_TRUE(Near(a, b, 0.02f)) << c.name << ": rows " << y - 1 << " and " << y << ": " << Describe(a) << " then "
                                     << Describe(b);
    }
  }
}

TEST_F(RendererTest, InterfaceImagesBlendInTheirOrderWhateverProgramDrawsThem) {
  AddCamera(Rgba::black());
  Entity& overlay = AddOverlay();
  // Drawn in this order: an opaque rectangle, a translucent one over its left
  // half, an opaque one over its right half, a translucent one over that, and a
  // rounded rectangle under a plain translucent one.
  AddImage(overlay, 0, 0, kWidth, 80, kRed);
  AddImage(overlay, 0, 0, kWidth / 2, 80, Rgba(1, 1, 1, 0.5f));
  AddImage(overlay, kWidth / 2, 0, kWidth / 2, 80, kBlue);
  AddImage(overlay, kWidth / 2, 40, kWidth / 2, 40, Rgba(1, 1, 1, 0.5f));
  UiImage& rounded = AddImage(overlay, 8, 90, kWidth - 16, 60, kGreen);
  rounded.shape = UiImage::Shape::RoundedRectangle;
  AddImage(overlay, 0, 110, kWidth, 20, Rgba(0, 0, 0, 0.5f));
  Draw();
  struct Probe {
    const char* what;
    int x, y;
    Rgba expected;
  };
  // Each blend is half and half: white over red gives 0.5 + 0.5 * 0.9 = 0.95 in red and 0.55 in
  // the others, and black over green halves it to (0.05, 0.4, 0.1). The last probe is inside the
  // image's rectangle, which starts at x = 8 and ends at y = 150, but outside its rounding.
  const Probe probes[] = {
      {"white half over red", 10, 20, Rgba(0.95f, 0.55f, 0.55f, 1)},
      {"opaque blue over red", kWidth - 10, 20, kBlue},
      {"white half over blue", kWidth - 10, 60, Rgba(0.55f, 0.6f, 0.95f, 1)},
      {"the rounded rectangle", kWidth / 2, 95, kGreen},
      {"black half over the rounded rectangle", kWidth / 2, 120, Rgba(0.05f, 0.4f, 0.1f, 1)},
      {"outside the rounded corner", 8, 149, Rgba::black()},
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(At(p.x, p.y), p.expected)) << p.what << ": " << Describe(At(p.x, p.y));
}

TEST_F(RendererTest, RoundedShapesAreWholeAndSmoothWhereverTheirPiecesMeet) {
  // A translucent shape shows a piece drawn twice as darker and a missing one
  // as the background: inside it every pixel is the one blended colour, outside
  // the background, and only a pixel along its outline is between.
  struct Case {
    const char* name;
    UiImage::Shape shape;
    float x, y, w, h;
    float fill;
  };
  // Sizes vary which side is shorter, since that side sets the corner radius and the circle's
  // diameter. The 9-pixel circle leaves little room for inner pieces, and the half fill cuts
  // through the shape.
  const Case cases[] = {
      {"wide rounded rectangle", UiImage::Shape::RoundedRectangle, 6, 30, 84, 50, 1.0f},
      {"tall rounded rectangle", UiImage::Shape::RoundedRectangle, 20, 10, 40, 130, 1.0f},
      {"half-filled rounded rectangle", UiImage::Shape::RoundedRectangle, 6, 30, 84, 50, 0.5f},
      {"circle", UiImage::Shape::Circle, 8, 40, 80, 80, 1.0f},
      {"circle in a wide rect", UiImage::Shape::Circle, 4, 50, 88, 60, 1.0f},
      {"small circle", UiImage::Shape::Circle, 40, 70, 9, 9, 1.0f},
  };
  const Rgba colour{1.0f, 1.0f, 1.0f, 0.5f};
  // Red is 0.5 * 1 + 0.5 * 0.1 = 0.55. A second layer would make it 0.775, far outside the 0.02
  // allowed below.
  const Rgba blended{0.55f, 0.6f, 0.65f, 1.0f};  // half white over the background
  AddCamera();
  Entity& overlay = AddOverlay();
  for (const Case& c : cases) {
    UiImage& image = AddImage(overlay, c.x, c.y, c.w, c.h, colour);
    image.shape = c.shape;
    image.SetFillAmount(c.fill);
    Draw();
    // Distance (pixels) of a pixel centre inside the shape from its outline: negative outside.
    const float cx = c.x + 0.5f * c.w, cy = c.y + 0.5f * c.h, side = std::min(c.w, c.h);
    // The usual signed distance to a rounded box, with its sign turned. For the wide rectangle,
    // radius 0.3 * 50 = 15, the centre gives qx = -27 and qy = -10, so `outside` is -10 - 15 = -25
    // and the result 25, the distance to the top edge. At the rectangle's very corner both are 15,
    // and hypot gives 21.2 - 15 = 6.2 outside.
    auto inside = [&](float px, float py) {
      float bx = 0.5f * c.w, by = 0.5f * c.h, r = 0.3f * side;
      // With half sizes equal to the radius, qx and qy become plain distances from the centre and
      // the formula turns into that of a circle. The shorter side counts: in the 88 by 60 rect the
      // radius is 30.
      if (c.shape == UiImage::Shape::Circle) bx = by = r = 0.5f * side;
      const float qx = std::fabs(px - cx) - bx + r, qy = std::fabs(py - cy) - by + r;
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
      // A half fill from the left keeps the left half.
      return c.fill < 1.0f ? std::min(-outside, c.x + c.fill * c.w - px) : -outside;
    };
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const float d = inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        if (std::fabs(d) < 1.0f) continue;  // along the outline
        const Rgba expected = d > 0.0f ? blended : kBackground;
        if (Near(At(x, y), expected, 0.02f)) continue;
        // Only the first wrong pixel is described; the rest are counted, so a broken shape gives
        // one message and not thousands.
        if (wrong++ == 0) first = std::to_string(x) + ", " + std::to_string(y) + ": " + Describe(At(x, y));
      }
    EXPECT_EQ(wrong, 0) << c.name << ", first at " << first;
    // Removed so that the next translucent shape blends with the background alone.
    engine().DestroyImmediate(image.entity());
  }
}

}  // namespace
