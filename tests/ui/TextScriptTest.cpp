/*
 * Checks how TextScript styles the label on its entity: font and size from the style's font
 * settings, then a shadow and an outline for the t styles. Each test builds a Label, changes the
 * shared styles, and calls Show, which attaches the script and switches the entity on; the script
 * does its work then. The styles are reached through SA::TextSettingsData and each style points to
 * its font settings, so a change made before Show is seen by the script.
 */
#include "ui/TextScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SA.h"
#include "platform/core/Engine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiShadow.h"
#include "support/LogCapture.h"
#include "ui/FontSettings.h"
#include "ui/TextSettingsData.h"

using StandardAssets::SA;

namespace {

// A label on an entity that is switched on once its TextScript is set, with the
// styles installed as the boot sequence would; every style draws in "Display"
// at 1.5 unless a test says otherwise.
struct Label {
  // The order of the members matters: entity and text are references made from engine, and members
  // are initialised in the order they are declared.
  Engine engine;
  FontSettings display{"Display", 1.5f};
  TextSettingsData styles;
  Entity& entity = engine.CreateEntity("Caption");
  TextLabel& text = entity.Add<TextLabel>();
  TextScript* script = nullptr;

  Label() {
    // The entity stays off until Show has filled in the script, so the script does not run with
    // its type and size unset. The font and size given here are marks that tell whether the script
    // replaced them.
    entity.SetActive(false);
    text.font = "Old";
    text.fontSize = 99;
    // All five styles share one FontSettings, so a test that changes display changes the font or
    // scale of every style.
    for (TextSettingsData::TextSettings* s : {&styles.t1, &styles.t2, &styles.t3, &styles.t4, &styles.b1})
      s->fontSettings = &display;
    SA::TextSettingsData = &styles;
  }
  // To be called once per Label, since each call attaches another script. The fields are set
  // before the entity goes on because the script reads them at that moment.
  void Show(TextType type, int realFontSize) {
    script = &entity.Add<TextScript>();
    script->textType = type;
    script->realFontSize = realFontSize;
    entity.SetActive(true);
  }
  // The behaviours after the label, by kind, in the order they were attached.
  std::vector<std::string> Effects() const {
    // Behaviours of other kinds are passed over, so an empty list means no effects, not an empty
    // entity.
    std::vector<std::string> out;
    for (const auto& b : entity.behaviours()) {
      if (dynamic_cast<UiShadow*>(b.get()) != nullptr) out.push_back("shadow");
      if (dynamic_cast<UiOutline*>(b.get()) != nullptr) out.push_back("outline");
    }
    return out;
  }
};

void ExpectVec2(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

}  // namespace

TEST(TextScript, SizeIsTheBaseSizeTimesTheFontsScaleTruncated) {
  struct Case {
    TextType type;
    int realFontSize;
    float scale;
    int size;
    const char* font;
    std::vector<std::string> effects;
  };
  // The t4 row tells truncation from rounding, since 3.5 would round to 4. b1 takes font and scale
  // from its style like the others but gets no effects.
  const Case cases[] = {
      {TextType::t1, 18, 1.5f, 27, "Display", {"shadow", "outline"}},
      {TextType::t2, 18, 0.9f, 16, "Display", {"shadow", "outline"}},  // 16.2
      {TextType::t4, 7, 0.5f, 3, "Display", {"shadow", "outline"}},    // 3.5
      {TextType::b1, 18, 1.5f, 27, "Display", {}},                     // a button's effects are its own
      {TextType::none, 18, 1.5f, 18, "Old", {}},                       // only the base size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextTypeName(c.type));
    Label l;
    l.display.fontScaleSize = c.scale;
    LogCapture log;
    l.Show(c.type, c.realFontSize);
    EXPECT_EQ(l.text.fontSize, c.size);
    EXPECT_EQ(l.text.font, c.font);
    EXPECT_EQ(l.Effects(), c.effects);
    EXPECT_TRUE(log.lines().empty()) << log.Text(Log::Level::Error);
  }
}

TEST(TextScript, ShadowThenOutlineEachSwitchedByTheStyleWithDistancesGrowingWithTheSize) {
  Label l;
  TextSettingsData::TextSettings& s = l.styles.t3;
  s.shadow = true;
  s.shadowEffectDistance = {0, -5};
  s.shadowEffectColor = {0.1f, 0.2f, 0.3f, 0.4f};
  s.outline = false;  // still attached, switched off
  s.outlineEffectDistance = {2, 2};
  s.outlineEffectColor = {1, 0, 0, 1};
  // Effect distances are given for a size of 36. At 72 they double, so (0, -5) becomes (0, -10)
  // and (2, 2) becomes (4, 4).
  l.Show(TextType::t3, 48);  // 72 with the font's 1.5: twice the size the distances are for

  ASSERT_EQ(l.Effects(), (std::vector<std::string>{"shadow", "outline"}));
  const UiShadow& shadow = *l.entity.Get<UiShadow>();
  const UiOutline& outline = *l.entity.Get<UiOutline>();
  EXPECT_TRUE(shadow.enabled());
  ExpectVec2(shadow.effectDistance, Vec2(0, -10));
  EXPECT_EQ(shadow.effectColor, Rgba(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_FALSE(outline.enabled());
  ExpectVec2(outline.effectDistance, Vec2(4, 4));
  EXPECT_EQ(outline.effectColor, Rgba(1, 0, 0, 1));
}

TEST(TextScript, WithBestFitTheDistancesFollowTheSizeBestFitChose) {
  Label l;
  l.styles.t1.outlineEffectDistance = {2, 2};
  l.text.bestFit = true;
  l.text.bestFitMinSize = 9;
  l.text.bestFitMaxSize = 9;  // best fit can only choose 9
  l.Show(TextType::t1, 40);
  // fontSize still takes the scaled base size, 40 x 1.5 = 60, but the outline goes by the 9 that
  // best fit chose: 9 / 36 = 0.25, and 2 x 0.25 = 0.5.
  EXPECT_EQ(l.text.fontSize, 60);
  ExpectVec2(l.entity.Get<UiOutline>()->effectDistance, Vec2(0.5f, 0.5f));
}

TEST(TextScript, AStyleThatCannotBeUsedIsOneErrorAndLeavesTheBaseSizeAndTheFont) {
  struct Case {
    const char* what;
    TextType type;
    bool stylesLoaded;
    bool fontSettings;
    const char* font;
    const char* error;
  };
  const Case cases[] = {
      {"no styles loaded", TextType::t1, false, true, "Display", "TextSettings null"},
      {"style without font settings", TextType::t2, true, false, "Display", "textSettings t2 FontSettings null"},
      {"font settings without a font", TextType::t3, true, true, "", "textSettings t3 FontSettings Font null"},
      {"a button style too", TextType::b1, true, false, "Display", "textSettings b1 FontSettings null"},
      {"none needs no styles", TextType::none, false, true, "Display", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Label l;
    if (!c.stylesLoaded) SA::TextSettingsData = nullptr;
    // The result of Style is dereferenced, so a row may drop the font settings only for a type
    // that has a style; the row for none keeps them.
    if (!c.fontSettings) l.styles.Style(c.type)->fontSettings = nullptr;
    l.display.font = c.font;
    LogCapture log;
    l.Show(c.type, 20);
    EXPECT_EQ(l.text.fontSize, 20);
    EXPECT_EQ(l.text.font, "Old");
    EXPECT_TRUE(l.Effects().empty());
    // A null error marks the row that must stay silent. It has to leave here, before the check
    // that something was logged.
    if (c.error == nullptr) {
      EXPECT_TRUE(log.lines().empty()) << log.Text(Log::Level::Error);
      continue;
    }
    // Once at creation and once more as it is enabled: every line is this one.
    ASSERT_FALSE(log.lines().empty());
    for (const LogCapture::Line& line : log.lines()) {
      EXPECT_EQ(line.level, Log::Level::Error);
      EXPECT_EQ(line.text, c.error);
    }
  }
}

TEST(TextScript, ShowingTheLabelAgainTakesTheChangedStyleOnTheSameEffects) {
  Label l;
  l.Show(TextType::t1, 20);
  // The pointer is kept to prove later that the same shadow was changed, not a second one
  // attached. It is there but disabled, because the style has its shadow off at first.
  const UiShadow* shadow = l.entity.Get<UiShadow>();
  EXPECT_FALSE(shadow->enabled());
  const size_t attached = l.entity.behaviours().size();

  l.entity.SetActive(false);
  l.display.fontScaleSize = 1.8f;
  l.styles.t1.shadow = true;
  l.styles.t1.shadowEffectDistance = {0, -9};
  l.entity.SetActive(true);
  // 20 x 1.8 = 36 is the size that distances are given for, so (0, -9) arrives unscaled.
  EXPECT_EQ(l.text.fontSize, 36);
  EXPECT_EQ(l.entity.Get<UiShadow>(), shadow);
  EXPECT_EQ(l.entity.behaviours().size(), attached);
  EXPECT_TRUE(shadow->enabled());
  ExpectVec2(shadow->effectDistance, Vec2(0, -9));
}

TEST(TextScript, AButtonStyleLeavesTheLabelsOwnEffectsAsTheyAre) {
  Label l;
  UiOutline& own = l.entity.Add<UiOutline>();
  own.effectDistance = {3, -3};
  own.SetEnabled(false);
  // The style asks for an outline so that a script which applied effects to a button style would
  // switch on the label's own outline and fail below.
  l.styles.b1.outline = true;
  l.Show(TextType::b1, 20);
  // Size still follows the style: 20 x 1.5 = 30.
  EXPECT_EQ(l.text.fontSize, 30);
  EXPECT_EQ(l.Effects(), std::vector<std::string>{"outline"});
  EXPECT_FALSE(own.enabled());
  ExpectVec2(own.effectDistance, Vec2(3, -3));
}
