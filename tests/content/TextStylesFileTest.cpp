/*
 * Follows text styles from their JSON file to the labels that use them. The helper Booted loads a
 * directory, then the settings, and returns the styles object the settings refer to, or null when
 * none gets through. The faulty inputs are small files written for each case, while the last two
 * tests take the same steps with the shipped resources and look at the fonts and at a banner built
 * from its template. The order matters: resources first, then settings, then labels, because the
 * styles are handed on through one static pointer.
 */
#include "content/TextStylesFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ResourceLoader.h"
#include "framework/SA.h"
#include "framework/SettingsData.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "platform/core/Template.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiShadow.h"
#include "ui/FontSettings.h"
#include "ui/TextSettingsData.h"

using StandardAssets::SA;
using StandardAssets::SettingsData;

namespace {

// The settings refer to the styles by asset name. Without this reference the styles file is still
// loaded, but nothing hands it on.
const char* kSettings = R"({"uiSettings": {"textStyles": "TextSettingsData"}})";

// The styles the boot sequence hands to the labels, after loading `dir`.
const TextSettingsData* Booted(const TempDir& dir, int& faultyFiles) {
  faultyFiles = ResourceLoader::LoadAll(dir.str());
  // Has to follow the load, since the settings and styles it picks up are the assets registered
  // there.
  SA::Hide::LoadSettings();
  return SA::TextSettingsData;
}

}  // namespace

TEST(TextStylesFile, StylesAndTheirFontsAreReadAndReachTheLabelsThroughTheSettings) {
  Engine engine;
  TempDir dir;
  dir.Write("SettingsData.json", kSettings);
  dir.Write("TextSettingsData.json", R"({
    "fonts": [{"name": "Heavy", "font": "Sans Heavy", "fontScaleSize": 1.5}, {"name": "Thin", "font": "Sans Thin"}],
    "t1": {"fontSettings": "Heavy", "outline": true, "outlineEffectDistance": [3, -3], "outlineEffectColor": [1, 0, 0],
           "shadow": true, "shadowEffectDistance": [0, -7], "shadowEffectColor": [0, 0, 1, 0.5]},
    "t4": {"fontSettings": "Thin"},
    "b1": {"fontSettings": "Heavy"}
  })");
  LogCapture log;
  // Starts at a value that no count can have, so it cannot be mistaken for a result.
  int faulty = -1;
  const TextSettingsData* styles = Booted(dir, faulty);
  EXPECT_EQ(faulty, 0) << log.Text(Log::Level::Error);
  ASSERT_NE(styles, nullptr);
  // What is handed on is the registered asset itself, not a copy of it.
  EXPECT_EQ(styles, Resources::Load<TextSettingsData>("TextSettingsData"));

  // Each font in the file becomes an asset of its own, registered under "Fonts/" followed by its
  // name.
  const FontSettings* heavy = Resources::Load<FontSettings>("Fonts/Heavy");
  ASSERT_NE(heavy, nullptr);
  EXPECT_EQ(heavy->font, "Sans Heavy");
  EXPECT_FLOAT_EQ(heavy->fontScaleSize, 1.5f);
  // Both styles name Heavy and have to share one FontSettings, so the comparison is by address.
  EXPECT_EQ(styles->t1.fontSettings, heavy);
  EXPECT_EQ(styles->b1.fontSettings, heavy);
  ASSERT_NE(styles->t4.fontSettings, nullptr);
  EXPECT_FLOAT_EQ(styles->t4.fontSettings->fontScaleSize, 1.0f);  // the default scale

  EXPECT_TRUE(styles->t1.outline);
  EXPECT_EQ(styles->t1.outlineEffectDistance, Vec2(3, -3));
  // The file gives three channels here and alpha becomes 1; the shadow colour gives four and keeps
  // its 0.5.
  EXPECT_EQ(styles->t1.outlineEffectColor, Rgba(1, 0, 0, 1));
  EXPECT_TRUE(styles->t1.shadow);
  EXPECT_EQ(styles->t1.shadowEffectDistance, Vec2(0, -7));
  EXPECT_EQ(styles->t1.shadowEffectColor, Rgba(0, 0, 1, 0.5f));

  // A style the file leaves out has no font and the defaults of a new style.
  EXPECT_EQ(styles->t2.fontSettings, nullptr);
  EXPECT_FALSE(styles->t2.outline);
  EXPECT_EQ(styles->t2.outlineEffectDistance, Vec2(2, 2));
  EXPECT_EQ(styles->t2.shadowEffectDistance, Vec2(0, -5));
  EXPECT_EQ(styles->t2.shadowEffectColor, Rgba(0, 0, 0, 1));
}

// None of these three is a fault: the count stays 0 although the pointer is null. Labels have to
// cope with having no styles, and the log has nothing to name.
TEST(TextStylesFile, WithoutTheFileOrWithoutTheSettingsReferenceNoStylesReachTheLabels) {
  struct Case {
    const char* what;
    const char* settings;
    bool stylesFile;
  };
  const Case cases[] = {
      {"no styles file", kSettings, false},
      {"settings name no styles", R"({"uiSettings": {}})", true},
      {"no settings file", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    TempDir dir;
    if (c.settings != nullptr) dir.Write("SettingsData.json", c.settings);
    if (c.stylesFile) dir.Write("TextSettingsData.json", R"({"t1": {}})");
    LogCapture log;
    int faulty = -1;
    EXPECT_EQ(Booted(dir, faulty), nullptr);
    EXPECT_EQ(faulty, 0);
    // The styles asset is registered whenever its file exists, even if the settings do not refer
    // to it; only the hand-over is missing then.
    EXPECT_EQ(Resources::Load<TextSettingsData>("TextSettingsData") != nullptr, c.stylesFile);
  }
}

TEST(TextStylesFile, EveryFaultIsNamedAndTheRestOfTheFileIsUsed) {
  const std::string file = "resources/TextSettingsData.json: ";
  struct Case {
    const char* what;
    std::string json;
    std::string error;
    bool wholeFile = false;  // no styles at all
  };
  // In the text that is not JSON the t in column 3 could begin the literal true, so the error
  // falls on the 1 in column 4. The last case has nothing wrong in its styles file; its fault lies
  // in the settings.
  const Case cases[] = {
      {"a font the file does not have", R"({"fonts": [{"name": "Heavy", "font": "A"}], "t2": {"fontSettings": "Thin"}})",
       file + "t2.fontSettings: expected one of the fonts (\"Heavy\"), not \"Thin\"; the style has no font"},
      {"no fonts at all", R"({"b1": {"fontSettings": "Heavy"}})",
       file + "b1.fontSettings: expected one of the fonts (none), not \"Heavy\"; the style has no font"},
      {"two fonts of one name", R"({"fonts": [{"name": "Heavy", "font": "A"}, {"name": "Heavy", "font": "B"}]})",
       file + "fonts[1].name: \"Heavy\" is taken by the font before it; this font is left out"},
      {"a font without a name", R"({"fonts": [{"font": "A"}]})",
       file + "fonts[0].name: expected the font's name; this font is left out"},
      {"a scale of nothing", R"({"fonts": [{"name": "Heavy", "font": "A", "fontScaleSize": 0}]})",
       file + "fonts[0].fontScaleSize: expected a number from 0.1 to 10"},
      {"a style the game does not have", R"({"t5": {}})", file + "t5: unknown field"},
      {"an effect far off", R"({"t3": {"shadowEffectDistance": [0, -500]}})",
       file + "t3.shadowEffectDistance: expected [x, y] with numbers from -100 to 100"},
      {"a colour out of range", R"({"t1": {"outlineEffectColor": [2, 0, 0]}})",
       file + "t1.outlineEffectColor: expected [r, g, b] or [r, g, b, a] with channels in 0..1"},
      {"a switch that is not one", R"({"t4": {"outline": "yes"}})", file + "t4.outline: expected true or false"},
      {"not json", "{ t1: ", file + "line 1, column 4: syntax error", true},
      {"the settings name something else", "{}",
       "resources/SettingsData.json: uiSettings.textStyles: expected one of \"TextSettingsData\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    TempDir dir;
    // The expected message tells which file carries the fault. If it is the settings, they name
    // "Styles", which is not an accepted asset name.
    const bool settingsFault = c.error.starts_with("resources/SettingsData.json");
    dir.Write("SettingsData.json", settingsFault ? R"({"uiSettings": {"textStyles": "Styles"}})" : kSettings);
    dir.Write("TextSettingsData.json", c.json);
    LogCapture log;
    int faulty = -1;
    const TextSettingsData* styles = Booted(dir, faulty);
    // The fault is in the styles file or in the settings, not in both, so one file is counted in
    // each case.
    EXPECT_EQ(faulty, 1);
    EXPECT_TRUE(log.Contains(c.error)) << c.error << "\n" << log.Text(Log::Level::Error);
    // A fault in the settings takes neither branch, so what is handed on in that case is left
    // unchecked.
    if (c.wholeFile) {
      EXPECT_TRUE(log.Contains(file + "no text styles; labels keep their base sizes"));
      EXPECT_EQ(styles, nullptr);
    } else if (!settingsFault) {
      EXPECT_TRUE(log.Contains(file + "the faulty fields keep their defaults, the rest is used"));
      EXPECT_NE(styles, nullptr);
    }
  }
}

TEST(TextStylesFile, TheShippedStylesEachHaveAFont) {
  Engine engine;
  LogCapture log;
  EXPECT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0) << log.Text(Log::Level::Error);
  SA::Hide::LoadSettings();
  const TextSettingsData* styles = SA::TextSettingsData;
  ASSERT_NE(styles, nullptr);
  for (TextType type : kTextTypes) {
    // This entry is passed over: the demand for a font applies to the other types.
    if (type == TextType::none) continue;
    SCOPED_TRACE(TextTypeName(type));
    const FontSettings* font = styles->Style(type)->fontSettings;
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->font.empty());
  }
}

TEST(TextStylesFile, TheShippedBannerTakesItsEffectsFromTheTitleStyle) {
  Engine engine;
  ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  // The styles have to be in place before the banner is built, because its label takes font and
  // effects from them without a frame being stepped.
  SA::Hide::LoadSettings();
  const Template* banner = ResourceLoader::FindTemplate("Feedback Banner");
  ASSERT_NE(banner, nullptr);
  // Starts after the load, so only lines logged while the banner is built can fail the check, and
  // a line of any level does.
  LogCapture log;
  Entity& text = *engine.Instantiate(*banner).FindChild("Text");
  EXPECT_TRUE(log.lines().empty()) << log.Text(Log::Level::Error);
  const TextLabel& label = *text.Get<TextLabel>();
  EXPECT_EQ(label.font, SA::TextSettingsData->t1.fontSettings->font);
  // The banner's word is drawn at the size best fit chooses, up to 92: the
  // style's distances grow with it to an outline of 5 and a shadow of 11, the
  // effects attached by the style (the template has none of its own).
  ASSERT_EQ(label.bestFitSize(), 92);
  EXPECT_NEAR(text.Get<UiOutline>()->effectDistance.x, 5.1f, 0.05f);
  EXPECT_NEAR(text.Get<UiShadow>()->effectDistance.y, -11.0f, 0.05f);
  EXPECT_TRUE(text.Get<UiOutline>()->enabled());
  EXPECT_TRUE(text.Get<UiShadow>()->enabled());
  EXPECT_EQ(text.Get<UiOutline>()->effectColor, Rgba(0.08f, 0.1f, 0.18f, 1));
}
