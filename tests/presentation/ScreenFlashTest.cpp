#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"
#include "presentation/ScreenFlash.h"
#include "support/LogCapture.h"

namespace {

// A flash on an interface root over a full-screen image that is hidden until flashed.
struct Flash {
  Engine engine;
  Entity& root = engine.CreateEntity("Loss Flash");
  Entity& imageEntity = engine.CreateEntity("Image", &root.node());
  UiImage& image = imageEntity.Add<UiImage>();
  ScreenFlash& flash = root.Add<ScreenFlash>();

  Flash() {
    image.color = {0.9f, 0.05f, 0.05f, 0.0f};
    imageEntity.SetActive(false);
    flash.image = &image;
    flash.fadeSeconds = 0.5f;
    flash.peakAlpha = 0.6f;
    engine.Step(1.0f / 60.0f);
  }
};

}  // namespace

// Shown at full strength, fading frame by frame (in real time, so a paused game
// does not hold it on screen), then hidden and transparent; a second flash runs
// the same way, and one in the middle of a fade starts it over.
TEST(ScreenFlash, FlashesTheImageFadesItOutOnRealTimeAndHidesItAgain) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale == 0.0f ? "a paused game" : "a running game");
    Flash f;
    f.engine.clock().timeScale = timeScale;
    for (int round = 0; round < 2; ++round) {
      f.flash.Flash();
      EXPECT_TRUE(f.imageEntity.activeSelf());
      EXPECT_FLOAT_EQ(f.image.color.a, 0.6f);
      EXPECT_FLOAT_EQ(f.image.color.r, 0.9f) << "the image keeps its own colour";
      float last = f.image.color.a;
      int frames = 0;
      while (f.flash.isFlashing() && frames < 600) {
        f.engine.Step(1.0f / 60.0f);
        ++frames;
        if (f.flash.isFlashing()) {
          EXPECT_LT(f.image.color.a, last) << "frame " << frames;
          EXPECT_TRUE(f.imageEntity.activeSelf());
        }
        last = f.image.color.a;
      }
      EXPECT_NEAR(frames, 30, 1) << "0.5 s at 60 frames a second";
      EXPECT_FALSE(f.imageEntity.activeSelf());
      EXPECT_EQ(f.image.color.a, 0.0f);
    }

    f.flash.Flash();
    for (int i = 0; i < 20; ++i) f.engine.Step(1.0f / 60.0f);
    f.flash.Flash();
    EXPECT_FLOAT_EQ(f.image.color.a, 0.6f) << "a flash during a fade starts it over";
    for (int i = 0; i < 20; ++i) f.engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(f.flash.isFlashing()) << "the fade counts from the second flash";
  }
}

TEST(ScreenFlash, WithoutAnImageSaysSoAndDoesNothing) {
  Engine engine;
  auto& flash = engine.CreateEntity("Loss Flash").Add<ScreenFlash>();
  LogCapture log;
  flash.Flash();
  EXPECT_FALSE(flash.isFlashing());
  EXPECT_TRUE(log.Contains("ScreenFlash: Loss Flash has no image to flash"));
}
