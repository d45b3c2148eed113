// The praise banner: its phases and their timings, the one-in-three random
// form, its colours and the cases at the edges of its values.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/math/Random.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "presentation/FeedbackScript.h"
#include "support/VecExpect.h"

namespace {

using Color = FeedbackScript::ColorType;
constexpr Rgba kYellow{1.0f, 0.85f, 0.2f, 1.0f};

// Fixture with a banner whose root carries the scale, the alpha group and the script, and whose
// child carries the words. Tests start it through the static StartText, as its callers would, and
// read the results from the kept pointers.
class Banner : public ::testing::Test {
 protected:
  Engine engine;
  FeedbackScript* banner = nullptr;
  Node* tr = nullptr;
  UiGroup* group = nullptr;
  TextLabel* label = nullptr;

  void SetUp() override {
    Entity& root = engine.CreateEntity("Banner");
    group = &root.Add<UiGroup>();
    // Together with the zero scale set below, this is how a banner looks before it is first shown.
    group->alpha = 0.0f;
    label = &engine.CreateEntity("Text", &root.node()).Add<TextLabel>();
    banner = &root.Add<FeedbackScript>();
    banner->trScale = &root.node();
    banner->text = label;
    banner->cg = group;
    banner->myColors = {{"White", Color::White, Rgba::white()}, {"Yellow", Color::Yellow, kYellow}};
    tr = &root.node();
    tr->SetLocalScale(Vec3::zero());
    engine.Step(1.0f / 60.0f);
  }
  float Scale() const { return tr->localScale().x; }
  // Steps frames of dt until the predicate holds; the time it took (or past `limit`).
  template <class Pred>
  float Until(Pred pred, float dt, float limit = 5.0f) {
    float t = 0;
    // The predicate is tested before the first step, so a condition that already holds costs no
    // frame and returns 0. On a timeout the result exceeds the limit and the caller's check on the
    // time fails.
    while (!pred() && t <= limit) {
      engine.Step(dt);
      t += dt;
    }
    return t;
  }
};

}  // namespace

TEST_F(Banner, GrowsOvershootsSettlesHoldsAndFadesAtItsSpeeds) {
  // The last two arguments are the hold time in seconds and the fade speed in alpha per second.
  FeedbackScript::StartText("FIGHT WITH BOSS!", Color::Yellow, 1.0f, 8.0f);
  EXPECT_EQ(label->text(), "FIGHT WITH BOSS!");
  EXPECT_EQ(label->color, kYellow);
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(banner->showing());

  // Frames of 1 ms keep the rounding to whole frames small; each phase is allowed two frames of
  // error.
  const float dt = 0.001f;
  const float grow = Until([&] { return Scale() >= 1.25f; }, dt);
  // The speed applies to the scale as a vector, so the distance is the diagonal: 1.25 times the
  // root of 3, about 2.165, at 16 per second.
  EXPECT_NEAR(grow, 1.25f * std::sqrt(3.0f) / 16.0f, 2 * dt);  // about 0.135 s
  // A tolerance of zero: growing has to land on 1.25 exactly and not step past it.
  ExpectVec(tr->localScale(), {1.25f, 1.25f, 1.25f}, 0.0f);
  const float settle = Until([&] { return Scale() <= 1.0f; }, dt);
  // The way back from 1.25 to 1 is run at 8 per second, half the speed of the growth.
  EXPECT_NEAR(settle, 0.25f * std::sqrt(3.0f) / 8.0f, 2 * dt);  // about 0.054 s
  const float hold = Until([&] { return group->alpha < 1.0f; }, dt);
  EXPECT_NEAR(hold, 1.0f, 2 * dt);
  EXPECT_EQ(Scale(), 1.0f) << "it holds at full size";
  const float fade = Until([&] { return group->alpha == 0.0f; }, dt);
  // Alpha falls from 1 at 8 per second, which takes 1 / 8 = 0.125 s.
  EXPECT_NEAR(fade, 0.125f, 2 * dt);
  // The banner is given one more frame after alpha reaches 0 before it has to count as at rest.
  engine.Step(dt);
  EXPECT_FALSE(banner->showing());
  EXPECT_EQ(Scale(), 1.0f) << "at rest it keeps full size and alpha 0";
  EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(Banner, TheRandomFormShowsAPraiseWordOnAboutOneCallInThreeAndOtherwiseTouchesNothing) {
  Random::Seed(3);
  const std::set<std::string> words(banner->str.begin(), banner->str.end());
  ASSERT_EQ(words.size(), 11u);
  std::set<std::string> seen;
  int shown = 0;
  const int calls = 3000;
  for (int i = 0; i < calls; ++i) {
    // A running banner part-way through its fade.
    tr->SetLocalScale({0.7f, 0.7f, 0.7f});
    group->alpha = 0.5f;
    // A marker that is not one of the praise words, so finding it unchanged means that the call
    // did nothing.
    label->SetText("before");
    FeedbackScript::StartText(Color::White, 1.0f, 8.0f);
    if (label->text() == "before") {
      ASSERT_EQ(Scale(), 0.7f);
      ASSERT_EQ(group->alpha, 0.5f);
      continue;
    }
    ++shown;
    ASSERT_EQ(words.count(label->text()), 1u) << label->text();
    ASSERT_EQ(Scale(), 0.0f);
    ASSERT_EQ(group->alpha, 1.0f);
    seen.insert(label->text());
  }
  // About 1000 of the 3000 calls should show a word. The spread of such a count is about 26, so a
  // margin of 100 is wide enough for chance and still rules out one in two or one in four.
  EXPECT_GT(shown, calls / 3 - 100);
  EXPECT_LT(shown, calls / 3 + 100);
  // Each of the 11 words is expected about 90 times, so a missing word means that the draw cannot
  // reach it.
  EXPECT_EQ(seen, words) << "every word comes up";
}

TEST_F(Banner, AColourWithoutAnEntryIsOpaqueBlack) {
  FeedbackScript::StartText("GOOD!", Color::Red, 1.0f, 8.0f);
  // The list has entries for White and Yellow only. The fallback is black here, unlike the damage
  // numbers, which fall back to white.
  EXPECT_EQ(label->color, Rgba::black());
}

TEST_F(Banner, AShowTimeOfZeroFadesFromTheFirstFrameOfTheHold) {
  for (float showTime : {0.0f, 1.0f}) {
    SCOPED_TRACE(showTime);
    FeedbackScript::StartText("NICE!", Color::White, showTime, 8.0f);
    // Stops on the frame that reaches full size, so the next step is the first frame of the hold.
    Until([&] { return Scale() == 1.0f; }, 1.0f / 60.0f);
    ASSERT_EQ(group->alpha, 1.0f);
    engine.Step(1.0f / 60.0f);
    if (showTime == 0.0f)
      EXPECT_LT(group->alpha, 1.0f);
    else
      EXPECT_EQ(group->alpha, 1.0f);
  }
}

TEST_F(Banner, AFadeSpeedOfZeroLeavesTheBannerFullyShownAndNeverAtRest) {
  FeedbackScript::StartText("WOW!", Color::White, 0.5f, 0.0f);
  // Ten seconds, far beyond the hold of 0.5 s. The banner still grows and settles, so those phases
  // do not use the fade speed.
  for (int i = 0; i < 600; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_TRUE(banner->showing());
}

TEST_F(Banner, AStartDuringTheFadeRestoresItAndGrowsAgainFromNothing) {
  FeedbackScript::StartText("GREAT!", Color::White, 0.2f, 8.0f);
  // At speed 8 each frame takes 8 / 60, about 0.13, off alpha, so the first value below 0.6 is
  // still well above 0 and the fade is caught midway.
  Until([&] { return group->alpha < 0.6f; }, 1.0f / 60.0f);
  ASSERT_GT(group->alpha, 0.0f);
  FeedbackScript::StartText("SUPER!", Color::Yellow, 0.2f, 8.0f);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(label->text(), "SUPER!");
  engine.Step(1.0f / 60.0f);
  EXPECT_GT(Scale(), 0.0f);
  EXPECT_EQ(group->alpha, 1.0f) << "the restart grows, it does not go on fading";
}
