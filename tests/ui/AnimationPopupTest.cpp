#include "ui/AnimationPopup.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace {

// Frames of 1/32 s: four make the 0.125 s to the top of the built-in pop.
constexpr float kFrame = 1.0f / 32.0f;

struct Badge {
  Engine engine;
  Entity& badge = engine.CreateEntity("Badge");
  AnimationPopup* pop = nullptr;

  explicit Badge(bool ownCurve = false, KeyCurve curve = {}) {
    badge.node().SetLocalScale({2, 2, 2});
    badge.SetActive(false);
    pop = &badge.Add<AnimationPopup>();
    pop->ownCurve = ownCurve;
    pop->scaleCurve = std::move(curve);
  }
  float scale() const { return badge.node().localScale().x; }
  // Scale after each of n frames.
  std::vector<float> Frames(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      engine.Step(kFrame);
      out.push_back(scale());
    }
    return out;
  }
};

}  // namespace

TEST(AnimationPopup, PopsInWhenShownOvershootingTo110PercentAndSettlingAtItsRestScale) {
  Badge b;
  b.badge.SetActive(true);
  EXPECT_FLOAT_EQ(b.scale(), 0.0f);  // the pop starts from nothing at once
  const std::vector<float> s = b.Frames(10);
  EXPECT_NEAR(s[3], 2.2f, 1e-4f) << "0.125 s";
  EXPECT_NEAR(s[7], 2.0f, 1e-4f) << "0.25 s";
  EXPECT_LT(s[0], s[1]);
  EXPECT_GT(s[5], s[7]);  // coming down from the overshoot
  EXPECT_FALSE(b.pop->startAnimation);
  EXPECT_FLOAT_EQ(s[9], 2.0f);

  // Shown again: it pops in again.
  b.badge.SetActive(false);
  b.badge.SetActive(true);
  EXPECT_FLOAT_EQ(b.scale(), 0.0f);
  EXPECT_NEAR(b.Frames(4)[3], 2.2f, 1e-4f);
}

TEST(AnimationPopup, AReversePopShrinksAwayFromTheCurvesEnd) {
  Badge b;
  b.badge.SetActive(true);
  b.Frames(10);
  b.pop->StartPopup(true);
  EXPECT_FLOAT_EQ(b.scale(), 2.0f);
  const std::vector<float> s = b.Frames(10);
  EXPECT_NEAR(s[3], 2.2f, 1e-4f);
  EXPECT_NEAR(s[7], 0.0f, 1e-4f);
  EXPECT_FALSE(b.pop->startAnimation);
  EXPECT_FLOAT_EQ(s[9], 0.0f);
}

TEST(AnimationPopup, KeepsItsOwnCurveAndItsLength) {
  // A straight grow from half to full size over 0.5 curve units: 0.125 s.
  Badge b(true, KeyCurve::Linear(0, 0.5f, 0.5f, 1));
  b.badge.SetActive(true);
  EXPECT_FLOAT_EQ(b.scale(), 1.0f);
  const std::vector<float> s = b.Frames(6);
  EXPECT_NEAR(s[1], 1.5f, 1e-4f);
  EXPECT_NEAR(s[3], 2.0f, 1e-4f);
  EXPECT_FALSE(b.pop->startAnimation);
}

TEST(AnimationPopup, PopsInGameTime) {
  Badge b;
  Time::SetTimeScale(0);
  b.badge.SetActive(true);
  b.Frames(10);
  EXPECT_FLOAT_EQ(b.scale(), 0.0f);
  EXPECT_TRUE(b.pop->startAnimation);
}
