/*
 * Checks how ImageFadeIn brings a picture from transparent black to the colour it had when the
 * behaviour was added. FadeScene installs the fade time in the shared settings and builds the
 * picture; the tests then step the engine by 0.1 s and compare the colour with a fraction of kOwn.
 * They also hide and show the picture in two ways, and try an entity that has no picture.
 */
#include "ui/ImageFadeIn.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/SA.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/UiImage.h"
#include "support/LogCapture.h"

using StandardAssets::SA;
using StandardAssets::SettingsData;

namespace {

const Rgba kOwn{0.5f, 1.0f, 0.25f, 0.8f};

// Every channel at fraction f of the way from transparent black to kOwn.
void ExpectAt(const Rgba& c, float f) {
  EXPECT_NEAR(c.r, kOwn.r * f, 1e-5f);
  EXPECT_NEAR(c.g, kOwn.g * f, 1e-5f);
  EXPECT_NEAR(c.b, kOwn.b * f, 1e-5f);
  EXPECT_NEAR(c.a, kOwn.a * f, 1e-5f);
}

// SA::Settings points into this object, so the scene must outlive every step of its engine.
struct FadeScene {
  Engine engine;
  SettingsData settings;
  UiImage* image = nullptr;
  explicit FadeScene(float fadeInTime) {
    settings.otherSettings.imageFadeInTime = fadeInTime;
    SA::Settings = &settings;
    Entity& e = engine.CreateEntity("Picture");
    image = &e.Add<UiImage>();
    // The colour is set before the behaviour is added, because adding it already turns the picture
    // transparent black; the other way round the fade would have lost kOwn as its goal.
    image->color = kOwn;
    e.Add<ImageFadeIn>();
  }
  Entity& entity() { return image->entity(); }
};

}  // namespace

// Frames of 0.1 s: the colour after each, as a fraction of the way; real time
// counts, so the fade runs the same with the game paused.
TEST(ImageFadeIn, ReachesItsOwnColourOnTheFirstFrameAfterTheFadeTimeAndStays) {
  struct Case {
    float fadeInTime;
    float timeScale;
    std::vector<float> fractions;
  };
  // With a fade of 0.25 s, one frame gives 0.1 / 0.25 = 0.4 and two give 0.8; the third would be
  // 1.2 and is held at 1.
  const Case cases[] = {
      {0.25f, 1.0f, {0.4f, 0.8f, 1, 1, 1}},
      {0.25f, 0.0f, {0.4f, 0.8f, 1, 1, 1}},
      {0.25f, 0.2f, {0.4f, 0.8f, 1, 1, 1}},
      {0.5f, 1.0f, {0.2f, 0.4f, 0.6f, 0.8f, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fadeInTime << " s, time scale " << c.timeScale);
    FadeScene s(c.fadeInTime);
    Time::SetTimeScale(c.timeScale);
    ExpectAt(s.image->color, 0.0f);  // shown: transparent black at once
    for (size_t i = 0; i < c.fractions.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i + 1);
      s.engine.Step(0.1f);
      ExpectAt(s.image->color, c.fractions[i]);
    }
  }
}

TEST(ImageFadeIn, EveryShowStartsAgainFromTransparentBlack) {
  struct Case {
    const char* name;
    int framesBeforeHiding;  // of 0.1 s
  };
  const Case cases[] = {{"hidden in the middle of the fade", 1}, {"hidden after it", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FadeScene s(0.25f);
    for (int i = 0; i < c.framesBeforeHiding; ++i) s.engine.Step(0.1f);
    for (bool byEntity : {false, true}) {
      SCOPED_TRACE(byEntity ? "the entity hidden" : "the behaviour disabled");
      auto show = [&](bool shown) {
        if (byEntity)
          s.entity().SetActive(shown);
        else
          s.entity().Get<ImageFadeIn>()->SetEnabled(shown);
      };
      // Hiding alone resets the colour, with no frame in between, so the full colour cannot flash
      // up at the next show.
      show(false);
      ExpectAt(s.image->color, 0.0f);
      s.engine.Step(0.1f);
      ExpectAt(s.image->color, 0.0f);  // nothing moves while hidden
      show(true);
      ExpectAt(s.image->color, 0.0f);
      s.engine.Step(0.1f);
      ExpectAt(s.image->color, 0.4f);  // the time began again
      s.engine.Step(0.1f);
      // This makes 0.3 s since the show, past the 0.25 s of the fade.
      s.engine.Step(0.1f);
      ExpectAt(s.image->color, 1.0f);
    }
  }
}

TEST(ImageFadeIn, WithoutAnImageItLogsOnceAndDoesNothing) {
  LogCapture log;
  Engine engine;
  Entity& e = engine.CreateEntity("Blank");
  e.Add<ImageFadeIn>();
  // Switching off and on gives the behaviour a second chance to warn; the comparison with the
  // whole warning text fails if it takes it.
  e.SetActive(false);
  e.SetActive(true);
  engine.Step(0.1f);
  EXPECT_EQ(log.Text(Log::Level::Warning), "ImageFadeIn: Blank has no image to fade in");
}
