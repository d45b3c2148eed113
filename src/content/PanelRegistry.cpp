/*
 * Registers the panel behaviours and turns the call names written on buttons into functions. A
 * name in "onClick" is matched by NamedCalls against the fixed table in ButtonCalls, and the
 * matching entry is copied into the button. That entry, given the button's entity, uses Reached to
 * find its target and returns a function bound to it. The table must therefore exist before the
 * reader is built and stay in place afterwards, since the reader keeps pointers into it.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "framework/DevPanel.h"
#include "framework/Preferences.h"
#include "gameflow/PauseScript.h"
#include "garage/MoneyManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/ui/TextLabel.h"
#include "ui/AnimationPopup.h"
#include "ui/AnimationPopupList.h"
#include "ui/ButtonClick.h"
#include "ui/GetCurrentLevel.h"
#include "ui/PanelManager.h"
#include "ui/PanelSafeArea.h"
#include "ui/PanelTypeHolder.h"
#include "ui/SettingsToggle.h"
#include "ui/TextScript.h"
#include "ui/TextType.h"

namespace registry {

namespace {

using StandardAssets::DevPanel;

// What a button's named call reaches: the nearest one above the button (the
// developer panel it sits on, the pause script of the interface), else the
// first one in the scene, hidden ones included.
template <class T>
T* Reached(Entity& button) {
  // The walk starts at the button's own node and then climbs, so a behaviour on the button itself
  // wins over one on a parent, and a near parent over a far one.
  for (Node* n = &button.node(); n != nullptr; n = n->parent())
    if (T* found = n->entity().Get<T>()) return found;
  return button.engine().FindFirst<T>(true);
}

// Wraps a call on a T in two stages: the outer function takes the button and picks the target, the
// inner one takes nothing and performs the call. T has to be written out, as in On<PanelManager>,
// because it cannot be deduced from a lambda.
template <class T>
std::function<std::function<void()>(Entity&)> On(std::function<void(T&)> call) {
  return [call = std::move(call)](Entity& button) -> std::function<void()> {
    // The search happens once, when the button is bound, and the inner function keeps the plain
    // pointer. The target must therefore live as long as that function may be called.
    T* target = Reached<T>(button);
    // Gives an empty std::function, which the caller has to test for: calling an empty one throws
    // std::bad_function_call.
    if (target == nullptr) return nullptr;
    return [target, call] { call(*target); };
  };
}

// The calls a button's "onClick" may name, each as "Behaviour.Operation".
const std::vector<ButtonClick::NamedCall>& ButtonCalls() {
  // Built on first use and constant from then on, so the addresses of its entries stay valid for
  // the pointers taken in NamedCalls. A new line here is enough to make a call available to
  // templates.
  static const std::vector<ButtonClick::NamedCall> calls = {
      {"PanelManager.MenuPanel", On<PanelManager>([](PanelManager& p) { p.MenuPanel(); })},
      {"PanelManager.SettingsPanel", On<PanelManager>([](PanelManager& p) { p.SettingsPanel(); })},
      {"PanelManager.DevPanel", On<PanelManager>([](PanelManager& p) { p.DevPanel(); })},
      {"PanelManager.StartGame", On<PanelManager>([](PanelManager& p) { p.StartGame(); })},
      {"PanelManager.NextScene", On<PanelManager>([](PanelManager& p) { p.NextScene(); })},
      {"PanelManager.ReloadScene", On<PanelManager>([](PanelManager& p) { p.ReloadScene(""); })},
      {"MoneyManager.SelectedAddButton", On<MoneyManager>([](MoneyManager& m) { m.SelectedAddButton(); })},
      {"MoneyManager.SelectedStartButton", On<MoneyManager>([](MoneyManager& m) { m.SelectedStartButton(); })},
      {"DevPanel.Call", On<DevPanel>([](DevPanel& d) { d.Call(); })},
      {"DevPanel.ResetData", On<DevPanel>([](DevPanel& d) { d.ResetData(); })},
      {"PauseScript.Resume", On<PauseScript>([](PauseScript& p) { p.Resume(); })},
      {"PauseScript.QuitToGarage", On<PauseScript>([](PauseScript& p) { p.QuitToGarage(); })},
  };
  return calls;
}

// "onClick": ["PanelManager.SettingsPanel"]; a name not in the table is a fault
// of the file and is left out.
ValueReader<std::vector<ButtonClick::NamedCall>> NamedCalls() {
  std::vector<std::pair<std::string, const ButtonClick::NamedCall*>> names;
  // The loop variable must remain a reference: with a copy, &call would point at a local that is
  // gone after each pass.
  for (const ButtonClick::NamedCall& call : ButtonCalls()) names.emplace_back(call.name, &call);
  auto list = Read::ListOf(Read::Choice(std::move(names)), 16);
  // The list reader is captured by value because this function has returned by the time a template
  // is read.
  return [list](FieldSource& s, std::vector<ButtonClick::NamedCall>& out) {
    std::vector<const ButtonClick::NamedCall*> named;
    // On failure the output has not been touched yet, so the button keeps the calls it had.
    if (!list(s, named)) return false;
    // The list replaces earlier calls instead of adding to them. Entries are then copied in file
    // order, so ["PanelManager.SettingsPanel", "PanelManager.DevPanel"] gives two calls in that
    // sequence, and null entries are skipped.
    out.clear();
    for (const ButtonClick::NamedCall* call : named)
      if (call != nullptr) out.push_back(*call);
    return true;
  };
}

FieldTable<PanelTypeHolder> PanelTypeHolderFields() {
  using P = PanelType;
  // The texts repeat the enumerator names; a new panel type needs its own pair here before a
  // template can name it.
  return FieldTable<PanelTypeHolder>().Add(
      "panelType", &PanelTypeHolder::panelType,
      Read::Choice<P>({{"menu", P::menu}, {"game", P::game}, {"win", P::win}, {"lose", P::lose}, {"level", P::level},
                       {"coins", P::coins}, {"settings", P::settings}, {"dev", P::dev}}));
}

FieldTable<GetCurrentLevel> GetCurrentLevelFields() {
  using T = GetCurrentLevel::TextType;
  return FieldTable<GetCurrentLevel>().Add(
      "textType", &GetCurrentLevel::textType,
      Read::Choice<T>({{"level", T::level}, {"levelCompleted", T::levelCompleted}, {"levelFailed", T::levelFailed}}));
}

FieldTable<TextScript> TextScriptFields() {
  // The choices are derived from kTextTypes and TextTypeName, so a style added there can be named
  // in templates without a change here.
  std::vector<std::pair<std::string, TextType>> types;
  for (TextType type : kTextTypes) types.emplace_back(TextTypeName(type), type);
  return FieldTable<TextScript>()
      .Add("realFontSize", &TextScript::realFontSize, Read::Integer(1, 1000))
      .Add("textType", &TextScript::textType, Read::Choice<TextType>(std::move(types)));
}

// The groups as lists of entity paths, revealed in order:
// {"parentList": {"childList": [{"child": ["Title"]}, {"child": ["Play", "Shop"], "isBreakPoint": true}]}}.
FieldTable<AnimationPopupList> AnimationPopupListFields() {
  using L = AnimationPopupList;
  // Defined before the parent table, which is built from it. Both are static so that they outlast
  // the call, like the readers made from them. A group may hold up to 100 entities, and a parent
  // up to 100 groups.
  static const FieldTable<L::ChildList> group =
      FieldTable<L::ChildList>()
          .Add("child", &L::ChildList::child, Read::ListOf(Read::EntityAt(), 100))
          .Add("isBreakPoint", &L::ChildList::isBreakPoint, Read::Bool());
  static const FieldTable<L::Parent> parent =
      FieldTable<L::Parent>().Add("childList", &L::Parent::childList, Read::ListOf(Read::RecordOf(group), 100));
  return FieldTable<L>()
      .Add("onlyAnimationList", &L::onlyAnimationList, Read::Bool())
      .Add("parentList", &L::parentList, Read::RecordOf(parent));
}

// The switch by its name in the preferences file.
FieldTable<SettingsToggle> SettingsToggleFields() {
  using StandardAssets::Preferences;
  // Names come from Preferences itself, which keeps the template's spelling of a switch equal to
  // the one Preferences::Name returns.
  std::vector<std::pair<std::string, Preferences::Switch>> switches;
  for (Preferences::Switch s : Preferences::kSwitches) switches.emplace_back(Preferences::Name(s), s);
  return FieldTable<SettingsToggle>()
      .Add("setting", &SettingsToggle::setting, Read::Choice<Preferences::Switch>(std::move(switches)))
      .Add("label", &SettingsToggle::label, Read::ComponentAt<TextLabel>());
}

}  // namespace

// The panels and what they hold: the panel switch, each panel's type, the
// level texts, the buttons, the player's switches, the pop-ins, the text
// styles and the safe area: one line per behaviour, with the fields a template
// may set.
void AddPanels(ComponentRegistry& r) {
  // The key "onClick" fills the member namedCalls, so searching for the key alone does not lead to
  // the field. PanelManager and PanelSafeArea take no keys.
  r.Add<PanelTypeHolder>("PanelTypeHolder", PanelTypeHolderFields())
      .Add<GetCurrentLevel>("GetCurrentLevel", GetCurrentLevelFields())
      .Add<PanelManager>("PanelManager")
      .Add<ButtonClick>("ButtonClick", FieldTable<ButtonClick>()
                                           .Add("singleClick", &ButtonClick::singleClick, Read::Bool())
                                           .Add("callOnHold", &ButtonClick::callOnHold, Read::Bool())
                                           .Add("primary", &ButtonClick::primary, Read::Bool())
                                           .Add("onClick", &ButtonClick::namedCalls, NamedCalls())
                                           .Add("tr", &ButtonClick::tr, Read::NodeAt()))
      .Add<SettingsToggle>("SettingsToggle", SettingsToggleFields())
      .Add<AnimationPopup>("AnimationPopup", FieldTable<AnimationPopup>()
                                                 .Add("ownCurve", &AnimationPopup::ownCurve, Read::Bool())
                                                 .Add("scaleCurve", &AnimationPopup::scaleCurve, Read::Curve(-kFar, kFar, kKeys)))
      .Add<AnimationPopupList>("AnimationPopupList", AnimationPopupListFields())
      .Add<TextScript>("TextScript", TextScriptFields())
      .Add<PanelSafeArea>("PanelSafeArea");
}

}  // namespace registry
