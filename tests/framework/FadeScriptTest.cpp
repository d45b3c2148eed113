#include <gtest/gtest.h>

#include "support/FrameworkFixture.h"

using namespace StandardAssets;

namespace {

class Fade : public FrameworkFixture {
 protected:
  UiImage* image = nullptr;
  void SetUp() override {
    FrameworkFixture::SetUp();
    SettingsData s;
    s.otherSettings.fadeTime = 0.5f;
    Resources::Add<SettingsData>("SettingsData", s);
    SA::Hide::LoadSettings();
    image = AddFade(engine->scenes().activeScene()).Get<UiImage>();
  }
};

}  // namespace

TEST_F(Fade, ReachesBlackOnTheThirtiethLateUpdateAndRunsTheCallbackOnce) {
  Frames(40);  // the opening fade from black
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_FALSE(image->pointerTarget);
  int calls = 0;
  FadeScript::StartFade(true, [&] { ++calls; });
  EXPECT_TRUE(image->pointerTarget);  // touches are swallowed while it fades
  Frames(29);
  EXPECT_LT(image->color.a, 1.0f);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(image->pointerTarget);
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(Fade, ASecondFadeReplacesTheFirstAndItsCallback) {
  int a = 0, b = 0;
  FadeScript::StartFade(true, [&] { ++a; });
  Frames(10);
  FadeScript::StartFade(false, [&] { ++b; });
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);  // a fade from black starts at alpha 1
  Time::SetTimeScale(0.0f);               // and runs in real time
  Frames(30);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

// One per scene, the newest active: a second overlay (the next scene's, made
// while the old one still stands) is the one StartFade drives.
TEST_F(Fade, TheMostRecentlyCreatedOverlayIsTheOneThatFades) {
  Frames(40);
  Entity& newer = AddFade(engine->scenes().activeScene());
  UiImage& newerImage = *newer.Get<UiImage>();
  EXPECT_EQ(FadeScript::fadeScript.get(), newer.Get<FadeScript>());
  Frames(40);  // the newer one's own opening fade
  int calls = 0;
  FadeScript::StartFade(true, [&] { ++calls; });
  EXPECT_TRUE(newerImage.pointerTarget);
  EXPECT_FALSE(image->pointerTarget);
  Frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(newerImage.color.a, 1.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(Fade, ADestroyedActiveOverlayLeavesNoneEvenWithAnOlderOneAlive) {
  Entity& newer = AddFade(engine->scenes().activeScene());
  engine->DestroyImmediate(newer);
  EXPECT_EQ(FadeScript::fadeScript.get(), nullptr);
  EXPECT_DEATH(FadeScript::StartFade(true, nullptr), "no .*FadeScript exists in this scene");
}

TEST(FadeDeathTest, AnOverlayWithoutAnImageStopsWithTheFix) {
  Engine engine;
  Entity& fade = engine.CreateEntity("Bare Fade");
  EXPECT_DEATH((void)fade.Add<FadeScript>(), "fade overlay on Bare Fade has no UiImage");
}
