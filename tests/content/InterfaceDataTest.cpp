// The interface as template data: buttons that name what they call, and the
// shipped scenes' panels built from their files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "framework/DevPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/input/PointerEventData.h"
#include "platform/ui/UiTextInput.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"
#include "ui/ButtonClick.h"

using namespace StandardAssets;

namespace {

// Turns template text into live entities through the real loader, then plays taps on them. A test
// calls AddBoot, opens a LogCapture, then uses Build and Click; Build always instantiates the
// template named "Menu", so the JSON must carry that name.
class InterfaceData : public FrameworkFixture {
 protected:
  TempDir resources;

  // Loads one template file and builds it; the faults the file had are counted.
  Entity* Build(const std::string& json, int expectedFaultyFiles) {
    resources.Write("templates/Menu.json", json);
    // An EXPECT, so a file counted as faulty still goes on to be built: the unknown-name case
    // needs its menu even though one entry was refused.
    EXPECT_EQ(ResourceLoader::LoadAll(resources.str()), expectedFaultyFiles);
    const Template* menu = ResourceLoader::FindTemplate("Menu");
    // gtest's ASSERT macros need a void function, so null goes back and the caller asserts on it.
    if (menu == nullptr) return nullptr;
    Entity& root = engine->Instantiate(*menu);
    Frames(1);
    return &root;
  }
  static void Click(Entity& button) {
    const PointerEventData tap;
    ButtonClick* click = button.Get<ButtonClick>();
    // A failed ASSERT here leaves only Click; the calling test runs on.
    ASSERT_NE(click, nullptr);
    click->OnPointerDown(tap);
    click->OnPointerUp(tap);
    click->OnPointerClick(tap);
  }
};

// A menu with a settings panel, and one button whose calls the case names.
std::string Menu(const std::string& onClick) {
  // onClick is pasted in as raw JSON, so it must be a whole array, brackets included. The button
  // has to stay the third child with ButtonClick as its first component, because an expected error
  // names children[2].components[0].
  return R"({"name": "Menu", "components": [{"type": "PanelManager"}], "children": [
    {"name": "Panel menu", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "menu"}}]},
    {"name": "Panel settings", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "settings"}}]},
    {"name": "Button", "components": [{"type": "ButtonClick", "fields": {"onClick": )" +
         onClick + R"(}}]}]})";
}

}  // namespace

TEST_F(InterfaceData, AButtonCallsWhatItsDataNamesAndLeavesOutWhatItCannotReach) {
  struct Case {
    const char* what;
    const char* onClick;
    int faultyFiles;
    const char* errorLine;  // the one error line, or "" for none
    size_t calls;           // the calls the button makes when clicked
    bool settingsShown;     // after one click
  };
  // An unknown name counts as a fault of the file at load. A known name whose behaviour is absent
  // leaves the count at 0 and is reported by the button instead.
  const Case cases[] = {
      {"a call of the table", R"(["PanelManager.SettingsPanel"])", 0, "", 1, true},
      {"calls run in the order written", R"(["PanelManager.SettingsPanel", "PanelManager.MenuPanel"])", 0, "", 2, false},
      {"a name the table does not have", R"(["PanelManager.SettingsPanel", "PanelManager.Explode"])", 1,
       "resources/templates/Menu.json: children[2].components[0].fields.onClick[1]: expected one of "
       "\"PanelManager.MenuPanel\"",
       1, true},
      {"a behaviour the scene does not hold", R"(["MoneyManager.SelectedAddButton"])", 0,
       "ButtonClick Button: onClick: \"MoneyManager.SelectedAddButton\" finds nothing to call in the scene; the call "
       "is left out",
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest runs SetUp and TearDown once around the whole body, not per row, so the loop calls
    // them itself.
    SetUp();
    AddBoot();
    LogCapture log;
    Entity* menu = Build(Menu(c.onClick), c.faultyFiles);
    ASSERT_NE(menu, nullptr);
    const std::string errors = log.Text(Log::Level::Error);
    if (*c.errorLine == '\0')
      EXPECT_EQ(errors, "");
    else
      EXPECT_TRUE(log.Contains(c.errorLine)) << errors;
    // Two error lines would be joined by a newline, so a count of 0 allows one at most.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 0) << "one line at most";
    Entity* button = menu->FindChild("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Get<ButtonClick>()->onClick.size(), c.calls);
    Click(*button);
    // Order shows here: settings then menu ends with settings hidden, while the reverse would
    // leave it shown.
    EXPECT_EQ(menu->FindChild("Panel settings")->activeSelf(), c.settingsShown);
    TearDown();
  }
}

// Two developer panels: each button calls the one it sits on, not the first in
// the scene.
TEST_F(InterfaceData, ANamedCallReachesTheBehaviourAboveTheButtonFirst) {
  // The name is used twice, for the entity and in the ipf path, so "First" reads "First/Field" and
  // each panel has its own input.
  auto panel = [](const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "DevPanel", "fields": {"ipf": ")" + name +
           R"(/Field"}}], "children": [
      {"name": "Field", "components": [{"type": "UiTextInput"}]},
      {"name": "Apply", "components": [{"type": "ButtonClick", "fields": {"onClick": ["DevPanel.Call"]}}]}]})";
  };
  AddBoot();
  LogCapture log;
  Entity* root = Build(R"({"name": "Menu", "children": [)" + panel("First") + ", " + panel("Second") + "]}", 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Text(Log::Level::Error), "");
  root->FindChild("First/Field")->Get<UiTextInput>()->SetText("7");
  root->FindChild("Second/Field")->Get<UiTextInput>()->SetText("9");
  // The second panel goes first: a search from the top of the scene would find First and store 7,
  // not 9.
  Click(*root->FindChild("Second/Apply"));
  EXPECT_EQ(SA::SaveData->level, 9);
  // Going back to First rules out a lookup that always lands on the last panel, which would leave
  // level at 9.
  Click(*root->FindChild("First/Apply"));
  EXPECT_EQ(SA::SaveData->level, 7);
}
