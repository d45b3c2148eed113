// The damage numbers and the praise banner in the real game scene: where they
// are placed, that a number reads upright from the run camera beside what it
// follows, that the banner sits in the upper third, and the drawn picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ResourceLoader.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "framework/SaveFile.h"
#include "gameflow/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "presentation/DamageIndicator.h"
#include "presentation/DamageTextScript.h"
#include "presentation/FeedbackScript.h"
#include "support/FrameworkFixture.h"

using namespace StandardAssets;
using Vantor::CarSystem::CarManager;

namespace {

// Everything is measured against this one size: the screen, the render target and the row
// arithmetic over the pixels read back. A screen rectangle can therefore be used directly as a
// range of pixels.
constexpr int kWidth = 450, kHeight = 800;

class NumbersAndBanner : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    Screen::SetSize(kWidth, kHeight);
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    InputSystem::Install(*engine);
    // BootIntoRun loads scenes by build index, so they have to be registered before any test body
    // runs.
    GameContent::RegisterScenes(engine->scenes());
  }
  // From a cold start into a run of three cars, with the run camera settled behind them.
  void BootIntoRun() {
    // The record is encoded and put at the game's save path before scene 0 is loaded, so the boot
    // starts from a save that owns three cars of id 0.
    SaveData record;
    for (int32_t car : {0, 0, 0}) record.cars.Add(car);
    ASSERT_TRUE(AtomicFile::Replace(SA::Hide::savePath(), SaveFile::Encode(record)));
    engine->scenes().LoadScene(0);
    // Scene 0 moves on to scene 1 by itself; the test only steps frames until the active build
    // index changes, for at most 5 seconds.
    ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene().buildIndex() == 1; }, 5.0f));
    // Play is called only once the fade script exists and has stopped animating. The result of
    // this wait is not asserted; the IsGame check after Play is what decides whether the run
    // began.
    StepUntil([] { return FadeScript::fadeScript.exists() && !FadeScript::fadeScript->animate; });
    GameManager::instance->Play();
    ASSERT_TRUE(SA::IsGame());
    Frames(180);
  }
  // Searches the draw lists of all interface roots and gives null when the node is in none of
  // them. The pointer refers to an entry in a root's list, so the tests use it without stepping
  // further frames.
  static const InterfaceRoot::DrawItem* Drawn(const Node& node) {
    for (InterfaceRoot* root : InterfaceRoot::roots())
      for (const auto& item : root->items())
        if (item.node == &node) return &item;
    return nullptr;
  }
  FeedbackScript* TheBanner() const {
    std::vector<FeedbackScript*> banners;
    engine->FindAll(banners, true);
    // No banner and more than one banner both give null, so a caller's null check also covers a
    // duplicate.
    return banners.size() == 1 ? banners[0] : nullptr;
  }
  // A number on the first car and the boss's banner, both part-way through.
  void ShowBoth(Node*& label, Node*& banner) {
    // The results come back through reference parameters because the ASSERT macros return without
    // a value and so need a void function.
    BootIntoRun();
    ASSERT_FALSE(CarManager::scr->carList.empty());
    Node& car = CarManager::scr->carList[0]->node();
    DamageIndicator::scr->Show(car, "-25", DamageIndicator::ColorType::Red);
    FeedbackScript::StartText("FIGHT WITH BOSS!", FeedbackScript::ColorType::Yellow, 1.0f, 8.0f);
    // Both animations have to be under way but not over here: the tests that follow look for both
    // elements in the draw lists and for their colours in the picture.
    Frames(15);
    // Takes entry 0 of the pool, so this counts on Show having used the first entry for the number
    // above.
    label = &DamageIndicator::scr->damageTexts[0]->entity().GetInChildren<TextLabel>()->node();
    FeedbackScript* b = TheBanner();
    ASSERT_NE(b, nullptr);
    banner = &b->text->node();
  }
};

}  // namespace

TEST_F(NumbersAndBanner, TheNumbersWaitInTheWorldAndTheBannerHiddenOnTheGamePanel) {
  BootIntoRun();
  ASSERT_TRUE(DamageIndicator::scr.exists());
  const DamageIndicator& pool = *DamageIndicator::scr;
  // Stops the test on a small pool, which also keeps the loop below from passing on an empty list.
  ASSERT_GE(pool.damageTexts.size(), 10u);
  EXPECT_EQ(pool.damageTexts.size(), pool.count);
  for (const DamageTextScript* t : pool.damageTexts) {
    EXPECT_TRUE(t->drawnInWorld());
    EXPECT_FALSE(t->entity().activeSelf());
  }
  // Only these three colours are required; further entries in the list do no harm.
  for (auto colour : {DamageIndicator::ColorType::White, DamageIndicator::ColorType::Red, DamageIndicator::ColorType::Green})
    EXPECT_TRUE(std::any_of(pool.colors.begin(), pool.colors.end(), [&](const auto& c) { return c.colorType == colour; }))
        << "colour " << static_cast<int>(colour);
  // A number rises, swells and shrinks away to nothing.
  const float end = std::max(pool.moveCurve.length(), pool.scaleCurve.length());
  EXPECT_GT(pool.speed, 0.0f);
  EXPECT_GT(pool.moveCurve.Evaluate(end), pool.moveCurve.Evaluate(0));
  // Samples a fifth of the way in: with curves 1 second long, the scale at 0.2 s must already be
  // above its starting value.
  EXPECT_GT(pool.scaleCurve.Evaluate(end * 0.2f), pool.scaleCurve.Evaluate(0));
  // The comparison is exact, so a curve that ends at 0.01 fails. The end is the longer of the two
  // curve lengths, the moment both have run out.
  EXPECT_EQ(pool.scaleCurve.Evaluate(end), 0.0f);

  FeedbackScript* banner = TheBanner();
  ASSERT_NE(banner, nullptr);
  // TheBanner has just established that there is a single banner, so one found below this panel is
  // that same banner.
  EXPECT_NE(engine->Find("Panel game")->GetInChildren<FeedbackScript>(), nullptr);
  ASSERT_NE(banner->text, nullptr);
  ASSERT_NE(banner->cg, nullptr);
  ASSERT_NE(banner->trScale, nullptr);
  // The whole list is compared, order included, so adding, removing or moving a word in the scene
  // means changing it here too.
  EXPECT_EQ(banner->str, (std::vector<std::string>{"AMAZING!", "WONDERFUL!", "AWESOME!", "GOOD!", "FANTASTIC!", "NICE!",
                                                   "WOW!", "GOOD JOB!", "GREAT!", "EXCELLENT!", "SUPER!"}));
  for (auto colour : {FeedbackScript::ColorType::White, FeedbackScript::ColorType::Yellow})
    EXPECT_TRUE(std::any_of(banner->myColors.begin(), banner->myColors.end(),
                            [&](const auto& c) { return c.colorType == colour; }))
        << "colour " << static_cast<int>(colour);
  EXPECT_FALSE(banner->showing());
  EXPECT_EQ(banner->cg->alpha, 0.0f) << "nothing shows before the first banner";
}

TEST_F(NumbersAndBanner, ANumberReadsUprightBesideItsCarAndTheBannerFitsTheUpperThird) {
  Node* label = nullptr;
  Node* banner = nullptr;
  ShowBoth(label, banner);
  const Camera& camera = *Camera::main();
  const InterfaceRoot::DrawItem* number = Drawn(*label);
  ASSERT_NE(number, nullptr);
  // The number is drawn in the world, so its corners are world positions and need projecting,
  // while its screenRect is already in pixels.
  auto screen = [&](Vec3 world) { return camera.WorldToScreenPoint(world); };
  // Bottom-left, top-left, top-right: left to right and bottom to top on screen.
  EXPECT_LT(screen(number->corners[0]).x, screen(number->corners[3]).x) << "not mirrored";
  EXPECT_LT(screen(number->corners[0]).y, screen(number->corners[1]).y) << "not upside down";
  const Vec3 car = screen(CarManager::scr->carList[0]->node().position());
  const Rect r = number->screenRect;
  // Screen y grows upwards, so r.y is the bottom edge of the number and must lie above the car's
  // own position.
  EXPECT_GT(r.y, car.y) << "above the car";
  // A quarter of the height is 200 pixels; the sideways limit below is 0.15 of the width, 67.5
  // pixels to either side.
  EXPECT_LT(r.y, car.y + kHeight * 0.25f) << "and near it";
  EXPECT_LT(std::abs(r.center().x - car.x), kWidth * 0.15f);
  // Turns the font size into pixels by the ratio of drawn height to layout height. A font size of
  // 40 in a rectangle 50 units high that is drawn 30 pixels high gives 30 * 40 / 50 = 24 pixels.
  const float textHeight = r.height * label->entity().Get<TextLabel>()->fontSize / number->localRect.height;
  EXPECT_GT(textHeight, 14.0f) << "readable";
  EXPECT_LT(textHeight, 70.0f) << "not a wall of text";

  const InterfaceRoot::DrawItem* word = Drawn(*banner);
  ASSERT_NE(word, nullptr);
  // The upper third starts at 800 * 2 / 3, about 533 pixels from the bottom, and the middle of the
  // banner must be above that.
  EXPECT_GT(word->screenRect.center().y, kHeight * 2.0f / 3.0f);
  EXPECT_GE(word->screenRect.x, 0.0f);
  EXPECT_LE(word->screenRect.xMax(), static_cast<float>(kWidth));
  EXPECT_EQ(banner->entity().Get<TextLabel>()->color.a, 1.0f);
}

// Drawn offscreen: the number's red and the banner's yellow are on screen where
// their labels are. When they are not, the picture is kept in the test's
// temporary folder to be looked at.
TEST_F(NumbersAndBanner, TheRunIsDrawnWithTheNumberAndTheBanner) {
  static std::string why;
  static std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
  // A machine that cannot make a GL context skips this test instead of failing it, and the reason
  // is printed.
  if (context == nullptr) GTEST_SKIP() << "no GL context could be made: " << why;
  // The context is made current before the renderer is built, since GL calls need a current
  // context.
  context->MakeCurrent();
  Renderer renderer;
  Node* label = nullptr;
  Node* banner = nullptr;
  ShowBoth(label, banner);
  OffscreenTarget target(kWidth, kHeight);
  // Bound before rendering so that the picture lands in this target, from which it is read back.
  target.Bind();
  renderer.Render(kWidth, kHeight);
  std::vector<uint8_t> pixels;
  target.ReadPixels(pixels);

  // Pixels inside an element's screen rectangle close to a colour.
  auto count = [&](const Node& node, Rgba colour) {
    const InterfaceRoot::DrawItem* item = Drawn(node);
    // An element that is not drawn counts as zero pixels, so the expectations below fail instead
    // of a null pointer being read.
    if (item == nullptr) return 0;
    int n = 0;
    const Rect& r = item->screenRect;
    // The rectangle is clipped to the picture, so a label partly off screen cannot index outside
    // the pixels.
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(kWidth, static_cast<int>(r.xMax())); ++x) {
        // Screen rows count from the bottom and picture rows from the top, at 4 bytes a pixel. For
        // x = 0, y = 0 the row is 799 and the index (799 * 450 + 0) * 4 = 1438200; y = 799 gives
        // row 0.
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        const Rgba p = Rgba::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2]);
        // Each channel may be off by less than 0.1, about 25 steps of 255, so glyph edges blended
        // well into the background do not count.
        if (std::abs(p.r - colour.r) < 0.1f && std::abs(p.g - colour.g) < 0.1f && std::abs(p.b - colour.b) < 0.1f) ++n;
      }
    return n;
  };
  // The expected colours are read from the labels themselves, so a change of palette needs no
  // change here.
  const Rgba red = label->entity().Get<TextLabel>()->color;
  const Rgba yellow = banner->entity().Get<TextLabel>()->color;
  const int redPixels = count(*label, red), yellowPixels = count(*banner, yellow);
  EXPECT_GT(redPixels, 200);
  EXPECT_GT(yellowPixels, 1500);
  // Written only when something has already failed, so the extra failure merely reports the path
  // and never turns a passing run into a failing one.
  if (HasFailure()) {
    const std::string png = ::testing::TempDir() + "numbers-and-banner.png";
    EXPECT_TRUE(PngFile::Write(png, kWidth, kHeight, pixels));
    ADD_FAILURE() << "the picture: " << png;
  }
}
