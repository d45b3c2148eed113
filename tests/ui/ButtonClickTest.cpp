/*
 * Calls the pointer handlers of a ButtonClick directly and counts how often onClick fires and the
 * tap sound starts. Each case builds a fresh engine, with a MergeManager where a grid is wanted;
 * its draggingObject flag is what silences the button.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/SA.h"
#include "garage/MergeManager.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEventData.h"
#include "support/AudioDriver.h"
#include "ui/ButtonClick.h"

namespace {

// A press, a release and a click, as a tap on the button delivers them, a
// fifth of a second apart.
int Taps(ButtonClick& button, int taps) {
  int calls = 0;
  // Listeners from an earlier call refer to that call's counter, which no longer exists.
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&calls] { ++calls; });
  const PointerEventData data;
  for (int i = 0; i < taps; ++i) {
    button.OnPointerDown(data);
    button.OnPointerUp(data);
    button.OnPointerClick(data);
    button.entity().engine().Step(0.2f);
  }
  return calls;
}

// Each time it fires, and only then, the tap sounds.
TEST(ButtonClick, FiresOnClickOrOnPressOnceOrEveryTimeAndNeverWhileATokenIsDragged) {
  const AudioDriver driver("dummy");
  struct Case {
    const char* what;
    bool singleClick;
    bool callOnHold;
    bool grid;
    bool dragging;
    int callsForThreeTaps;
  };
  // Three taps send three presses and three clicks. An on-hold button counts 3 and not 6, because
  // its click adds nothing to the press, while a single-click button stays at 1.
  const Case cases[] = {
      {"a plain button, no grid in the scene", false, false, false, false, 3},
      {"a single-click button", true, false, false, false, 1},
      {"on hold: the press calls, the click does not", false, true, false, false, 3},
      {"a grid with no token dragged", false, false, true, false, 3},
      {"a token dragged over a plain button", false, false, true, true, 0},
      {"a token dragged over an on-hold button", false, true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Mixer& mixer = engine.AddSubsystem(std::make_unique<Mixer>());
    ASSERT_TRUE(mixer.Open());
    if (c.grid) engine.CreateEntity("Merge Grid").Add<MergeManager>().draggingObject = c.dragging;
    ButtonClick& button = engine.CreateEntity("Button").Add<ButtonClick>();
    button.singleClick = c.singleClick;
    button.callOnHold = c.callOnHold;
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(Taps(button, 3), c.callsForThreeTaps);
    // Comparing with the same count proves that an ignored tap is silent too.
    EXPECT_EQ(mixer.starts(Sound::Effect::buttonTap), c.callsForThreeTaps);
  }
}

TEST(ButtonClick, APressIgnoredWhileATokenIsDraggedDoesNotSquashTheButton) {
  Engine engine;
  MergeManager& grid = engine.CreateEntity("Merge Grid").Add<MergeManager>();
  ButtonClick& button = engine.CreateEntity("Button").Add<ButtonClick>();
  engine.Step(1.0f / 60.0f);
  grid.draggingObject = true;
  button.OnPointerDown(PointerEventData{});
  // Ten frames, about 0.17 s, give a squash time to show in the scale.
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(button.node().localScale().x, 1.0f);
  EXPECT_FALSE(button.startAnimate);
}

}  // namespace
