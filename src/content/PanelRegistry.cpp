#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "framework/Preferences.h"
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

FieldTable<PanelTypeHolder> PanelTypeHolderFields() {
  using P = PanelType;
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
  r.Add<PanelTypeHolder>("PanelTypeHolder", PanelTypeHolderFields())
      .Add<GetCurrentLevel>("GetCurrentLevel", GetCurrentLevelFields())
      .Add<PanelManager>("PanelManager")
      .Add<ButtonClick>("ButtonClick", FieldTable<ButtonClick>()
                                           .Add("singleClick", &ButtonClick::singleClick, Read::Bool())
                                           .Add("callOnHold", &ButtonClick::callOnHold, Read::Bool())
                                           .Add("primary", &ButtonClick::primary, Read::Bool())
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
