// The numbers' and the banner's fields as template files write them.
#include <gtest/gtest.h>

#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "presentation/DamageIndicator.h"
#include "presentation/DamageIndicatorExample.h"
#include "presentation/FeedbackScript.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// prefText holds the name of the other template, and trScale, text and cg hold paths that start
// from the Hud root. The first colour entry leaves out its label on purpose of the check on naming
// below.
const char* kHud = R"({
  "name": "Hud",
  "components": [
    {"type": "DamageIndicator", "fields": {"count": 3, "prefText": "Number", "speed": 2.5,
      "moveCurve": [[0, 0], [1, 40]], "scaleCurve": [[0, 1], [0.5, 0]],
      "colors": [{"colorType": "Purple", "color": [0.5, 0, 1]}, {"n": "hits", "colorType": "White", "color": [1, 1, 1]}]}},
    {"type": "DamageIndicatorExample", "fields": {"seconds": 0.25, "world": false}}
  ],
  "children": [
    {"name": "Banner", "components": [
      {"type": "UiGroup"},
      {"type": "FeedbackScript", "fields": {"trScale": "Banner", "text": "Banner/Word", "cg": "Banner", "str": ["YES!", "MORE!"],
        "myColors": [{"colorType": "Orange", "color": [1, 0.5, 0]}]}}],
     "children": [{"name": "Word", "components": [{"type": "TextLabel"}]}]}
  ]
})";

// The pool's entries are made from this template: the script sits on the root and its label on a
// child.
const char* kNumber = R"({
  "name": "Number",
  "components": [{"type": "DamageTextScript"}],
  "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]
})";

}  // namespace

TEST(NumbersAndBannerTemplates, FieldsAndReferencesReachTheBehaviours) {
  TempDir resources;
  resources.Write("templates/Hud.json", kHud);
  resources.Write("templates/Number.json", kNumber);
  Engine engine;
  // Captures from before the load, so a failed load can print its own errors.
  LogCapture log;
  ASSERT_EQ(ResourceLoader::LoadAll(resources.str()), 0) << log.Text(Log::Level::Error);
  Entity& hud = engine.Instantiate(*ResourceLoader::FindTemplate("Hud"));
  // One frame runs so that the behaviours have started before their state is read, and it must log
  // no error either.
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(log.Text(Log::Level::Error), "");

  const DamageIndicator& pool = *hud.Get<DamageIndicator>();
  EXPECT_EQ(pool.count, 3u);
  // The pool holds as many numbers as count asks for.
  EXPECT_EQ(pool.damageTexts.size(), 3u);
  EXPECT_FLOAT_EQ(pool.speed, 2.5f);
  EXPECT_FLOAT_EQ(pool.moveCurve.Evaluate(1), 40);
  // The length is the time of the last key, 0.5, not the number of keys, which is 2.
  EXPECT_FLOAT_EQ(pool.scaleCurve.length(), 0.5f);
  ASSERT_EQ(pool.colors.size(), 2u);
  EXPECT_EQ(pool.colors[0].colorType, DamageIndicator::ColorType::Purple);
  EXPECT_EQ(pool.colors[0].n, "Purple") << "an entry without a label is named after its colour";
  // The template gives three components, and the missing alpha becomes 1.
  EXPECT_EQ(pool.colors[0].color, (Rgba{0.5f, 0, 1, 1}));
  EXPECT_EQ(pool.colors[1].n, "hits");

  const DamageIndicatorExample& example = *hud.Get<DamageIndicatorExample>();
  EXPECT_FLOAT_EQ(example.seconds, 0.25f);
  EXPECT_FALSE(example.world);

  Entity& bannerEntity = *hud.FindChild("Banner");
  const FeedbackScript& banner = *bannerEntity.Get<FeedbackScript>();
  // The same path, "Banner", gives the node here and the UiGroup for cg below: the type of the
  // field decides what is taken from the entity found.
  EXPECT_EQ(banner.trScale, &bannerEntity.node());
  EXPECT_EQ(banner.text, hud.FindChild("Banner/Word")->Get<TextLabel>());
  EXPECT_EQ(banner.cg, bannerEntity.Get<UiGroup>());
  EXPECT_EQ(banner.str, (std::vector<std::string>{"YES!", "MORE!"}));
  ASSERT_EQ(banner.myColors.size(), 1u);
  // Banner colours without a name are named after their colour too.
  EXPECT_EQ(banner.myColors[0].name, "Orange");
  EXPECT_EQ(banner.myColors[0].colorType, FeedbackScript::ColorType::Orange);
}
