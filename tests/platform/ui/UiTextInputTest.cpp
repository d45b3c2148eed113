/*
 * Tests a text field for whole numbers by feeding pointer and key events to the input system
 * instead of calling the field's handlers. The fixture puts the field and a second square on one
 * overlay root, and its helpers step the engine after the input so that a test can then read the
 * text, the focus, the label and the end-of-edit event. The last test needs no input and reads
 * numbers from text set directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTextInput.h"
#include "platform/ui/UiTestSupport.h"

using namespace uitest;

namespace {

const Vec2 kField{360, 640};

class UiTextInputTest : public ::testing::Test {
 protected:
  UiTextInputTest() : input(InputSystem::Install(engine)) {
    InterfaceRoot& root = OverlayRoot(engine, "dev");
    Entity& e = Square(engine, root.node(), "level field", kField, 100);
    label = &engine.CreateEntity("text", &e.node()).Add<TextLabel>();
    field = &e.Add<UiTextInput>();
    field->textLabel = label;
    // Spans 75 to 125 on both axes, clear of the field's 310 to 410 by 590 to 690, so a tap at its
    // centre cannot land on the field.
    Square(engine, root.node(), "elsewhere", {100, 100}, 50);
    engine.Step(0.02f);
  }

  void Tap(Vec2 p) {
    input.PointerDown(p);
    engine.Step(0.02f);
    input.PointerUp(p);
    engine.Step(0.02f);
  }
  // Feeds keys and text: '\b' is Backspace, '\n' Return, the rest typed text.
  void Type(const std::string& keys) {
    // The whole string goes in before a single step, so typing and Backspace must keep their order
    // within one frame: "12\b3" has to give 13.
    for (char c : keys) {
      if (c == '\b')
        input.KeyDown(Key::Backspace);
      else if (c == '\n')
        input.KeyDown(Key::Return);
      else
        input.TextTyped(std::string(1, c));
    }
    engine.Step(0.02f);
  }

  // Declared before input, because members are initialised in declaration order and
  // InputSystem::Install needs a constructed engine.
  Engine engine;
  InputSystem& input;
  TextLabel* label = nullptr;
  UiTextInput* field = nullptr;
};

}  // namespace

TEST_F(UiTextInputTest, TakesDigitsAndALeadingMinus) {
  struct Case {
    const char* name;
    std::vector<std::string> frames;  // typed per frame
    // 0 sets no limit: "12" and then "7" is kept whole as 127.
    int limit;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"digits", {"12", "7"}, 0, "127"},
      {"a leading minus", {"-5"}, 0, "-5"},
      {"a minus later is dropped", {"5-", "-"}, 0, "5"},
      {"letters and spaces are dropped", {"1a 2"}, 0, "12"},
      {"backspace removes the last", {"123\b"}, 0, "12"},
      {"backspace in order with typing", {"12\b3"}, 0, "13"},
      {"backspace on empty does nothing", {"\b\b", "4"}, 0, "4"},
      {"the limit stops typing", {"12345"}, 3, "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One field serves all the cases, so its text and limit are set anew here, and EndEdit below
    // drops the focus before the next tap.
    field->SetText("");
    field->characterLimit = c.limit;
    Tap(kField);
    ASSERT_TRUE(field->isFocused());
    for (const std::string& f : c.frames) Type(f);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(label->text(), c.expected);
    field->EndEdit();
  }
}

TEST_F(UiTextInputTest, EditingStartsWithAClickAndEndsWithReturnOrAPressElsewhere) {
  std::vector<std::string> ended;
  // Each text is copied into a string, since a string_view does not own its characters.
  Subscription s = field->onEndEdit.Subscribe([&](std::string_view t) { ended.emplace_back(t); });

  Type("9");  // not focused: ignored
  EXPECT_EQ(field->text(), "");
  Tap(kField);
  Type("42\n7");  // Return ends the edit; what follows is not taken
  EXPECT_EQ(field->text(), "42");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"42"}));

  // The second edit goes on from the text the first one left, so 42 and a typed 1 make 421.
  Tap(kField);
  Type("1");
  Tap({100, 100});  // pressing another element
  EXPECT_FALSE(field->isFocused());
  Type("5");
  EXPECT_EQ(field->text(), "421");
  EXPECT_EQ(ended, (std::vector<std::string>{"42", "421"}));

  int level = 0;
  EXPECT_TRUE(field->TryGetInt(level));
  EXPECT_EQ(level, 421);
}

TEST(UiTextInput, ReadsTheTextAsAWholeNumber) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  Engine engine;
  UiTextInput& field = engine.CreateEntity("field").Add<UiTextInput>();
  // 99999999999 is above 2147483647, the largest 32-bit int, so the read has to fail and not wrap
  // round.
  for (const Case& c : {Case{"17", true, 17}, Case{"-3", true, -3}, Case{"", false, 0}, Case{"-", false, 0},
                        Case{"99999999999", false, 0}}) {
    field.SetText(c.text);
    int v = 0;
    EXPECT_EQ(field.TryGetInt(v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}
