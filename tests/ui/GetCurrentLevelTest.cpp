/*
 * Checks the text that GetCurrentLevel gives the label on its own entity. Each case writes a level
 * into the shared save data, builds an entity with a label and then the behaviour, runs one frame
 * and reads the label. The entity is destroyed before the next case, so each one starts from a new
 * label.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/ui/TextLabel.h"
#include "support/FrameworkFixture.h"
#include "ui/GetCurrentLevel.h"

using StandardAssets::SA;
using TextType = GetCurrentLevel::TextType;

namespace {

class LevelLabel : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    SA::Hide::Load();
  }
};

}  // namespace

TEST_F(LevelLabel, ComposesTheSavedLevelWithTheBuiltInTexts) {
  struct Case {
    int level;
    TextType type;
    const char* text;
  };
  // level and levelFailed show the saved number plus one, so 3 gives LEVEL 4 and INT_MIN gives
  // -2147483647. levelCompleted shows the saved number itself.
  const Case cases[] = {
      {0, TextType::level, "LEVEL 1"},
      {0, TextType::levelCompleted, "LEVEL 0 COMPLETED!"},
      {0, TextType::levelFailed, "LEVEL 1 FAILED!"},
      {3, TextType::level, "LEVEL 4"},
      // The count stops at the largest int instead of wrapping to a negative number.
      {INT_MAX, TextType::level, "LEVEL 2147483647"},
      {INT_MAX, TextType::levelCompleted, "LEVEL 2147483647 COMPLETED!"},
      {INT_MAX, TextType::levelFailed, "LEVEL 2147483647 FAILED!"},
      {INT_MAX - 1, TextType::level, "LEVEL 2147483647"},
      {-1, TextType::level, "LEVEL 0"},
      {INT_MIN, TextType::level, "LEVEL -2147483647"},
      {INT_MIN, TextType::levelCompleted, "LEVEL -2147483648 COMPLETED!"},
  };
  for (const Case& c : cases) {
    SA::SaveData->level = c.level;
    Entity& e = engine->CreateEntity("Label");
    TextLabel& label = e.Add<TextLabel>();
    e.Add<GetCurrentLevel>().textType = c.type;
    Frames(1);
    EXPECT_EQ(label.text(), c.text) << "level " << c.level << ", type " << static_cast<int>(c.type);
    engine->Destroy(e);
  }
}
