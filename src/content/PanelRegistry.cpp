#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "ui/AnimationPopup.h"
#include "ui/ButtonClick.h"
#include "ui/GetCurrentLevel.h"
#include "ui/PanelManager.h"
#include "ui/PanelSafeArea.h"
#include "ui/PanelTypeHolder.h"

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

}  // namespace

// The panels and what they hold: the panel switch, each panel's type, the
// level texts, the buttons, the pop-in and the safe area: one line per
// behaviour, with the fields a template may set.
void AddPanels(ComponentRegistry& r) {
  r.Add<PanelTypeHolder>("PanelTypeHolder", PanelTypeHolderFields())
      .Add<GetCurrentLevel>("GetCurrentLevel", GetCurrentLevelFields())
      .Add<PanelManager>("PanelManager")
      .Add<ButtonClick>("ButtonClick", FieldTable<ButtonClick>()
                                           .Add("singleClick", &ButtonClick::singleClick, Read::Bool())
                                           .Add("callOnHold", &ButtonClick::callOnHold, Read::Bool())
                                           .Add("tr", &ButtonClick::tr, Read::NodeAt()))
      .Add<AnimationPopup>("AnimationPopup", FieldTable<AnimationPopup>()
                                                 .Add("ownCurve", &AnimationPopup::ownCurve, Read::Bool())
                                                 .Add("scaleCurve", &AnimationPopup::scaleCurve, Read::Curve(-kFar, kFar, kKeys)))
      .Add<PanelSafeArea>("PanelSafeArea");
}

}  // namespace registry
