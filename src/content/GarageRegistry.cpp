/*
 * Describes the garage behaviours to the component registry: for each one, a registered name and a
 * table of the template keys it accepts. A table entry made with Add ties a key to a member and a
 * bounded reader, while one made with Set passes the value it read to a function. The helpers
 * build their tables by value and AddGarage hands them over, so the work done here is set-up. What
 * stays active afterwards is the listener that a token's "dropEvent" installs.
 */
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "convoy/Car.h"
#include "garage/CellObject.h"
#include "garage/GridCell.h"
#include "garage/MergeManager.h"
#include "garage/MoneyManager.h"
#include "garage/UIMoveManager.h"
#include "garage/UIMover.h"
#include "platform/ui/TextLabel.h"

namespace registry {

namespace {

FieldTable<MergeManager> MergeManagerFields() {
  // The lower bounds matter as much as the upper ones: a grid has at least 1 cell each way and a
  // cell measures at least 0.01, so neither can be read as zero.
  return FieldTable<MergeManager>()
      .Add("gridCellTemplate", &MergeManager::gridCellTemplate, Read::TemplateName())
      .Add("cellObjectTemplates", &MergeManager::cellObjectTemplates, Read::ListOf(Read::TemplateName(), 64))
      .Add("gridCount", &MergeManager::gridCount, Read::Vector2(1, 100))
      .Add("cellSize", &MergeManager::cellSize, Read::Vector2(0.01f, 100))
      .Add("slipMultiplier", &MergeManager::slipMultiplier, Read::Number(0, 100))
      .Add("layerMask", &MergeManager::layerMask, Layers())
      .Add("dropMessage", &MergeManager::dropMessage, Read::ComponentAt<TextLabel>());
}

// The drop event names what it calls; a token's only binding is its own car's merge.
FieldTable<CellObject> CellObjectFields() {
  // A further drop call needs three edits that belong together: a value here, its text in the
  // Choice below and a branch in the loop that adds the listener.
  enum class DropCall { CarUpgrade };
  return FieldTable<CellObject>()
      .Add("cellSize", &CellObject::cellSize, Read::Vector2(1, 10))
      .Set<std::vector<DropCall>>("dropEvent", Read::ListOf(Read::Choice<DropCall>({{"Car.Upgrade", DropCall::CarUpgrade}}), 4),
                                  [](CellObject& token, const std::vector<DropCall>& calls) {
                                    // Listeners are added, not replaced: a list holding
                                    // "Car.Upgrade" twice installs two of them, and an empty list
                                    // installs none.
                                    for (DropCall call : calls)
                                      if (call == DropCall::CarUpgrade)
                                        token.dropEvent.AddListener([&token] {
                                          // The car is looked up when the event fires, not when
                                          // the field is read, so it need not exist yet while the
                                          // token's fields are being set. A token without a car
                                          // ignores the call.
                                          if (auto* car = token.Get<Vantor::CarSystem::Car>()) car->Upgrade();
                                        });
                                  });
}

// Prices and rewards; the coin counter and the garage buttons it points at lie
// in the scene's interface, written as scene paths.
FieldTable<MoneyManager> MoneyManagerFields() {
  using Money = MoneyManager;
  // Static, so the record tables outlast this call, as the readers made from them do.
  static const FieldTable<Money::AddButtonSettings> add =
      FieldTable<Money::AddButtonSettings>()
          .Add("normalBtn", &Money::AddButtonSettings::normalBtn, Read::EntityAt())
          .Add("grayBtn", &Money::AddButtonSettings::grayBtn, Read::EntityAt());
  static const FieldTable<Money::StartButtonSettings> start =
      FieldTable<Money::StartButtonSettings>()
          .Add("normalStartBtn", &Money::StartButtonSettings::normalStartBtn, Read::EntityAt())
          .Add("grayStartBtn", &Money::StartButtonSettings::grayStartBtn, Read::EntityAt());
  // "priceCurve" is written beside "addBtnSettings" in a template, not inside it, yet its value
  // lands in that same record. The add table above therefore has no such key.
  return FieldTable<Money>()
      .Add("addBtnSettings", &Money::addBtnSettings, Read::RecordOf(add))
      .Add("startBtnSettings", &Money::startBtnSettings, Read::RecordOf(start))
      .Add("winMoney", &Money::winMoney, Read::Integer(0, 1000000))
      .Add("loseMoney", &Money::loseMoney, Read::Integer(0, 1000000))
      .Set<KeyCurve>("priceCurve", Read::Curve(-kFar, 1e9f, kKeys),
                     [](Money& m, const KeyCurve& c) { m.addBtnSettings.priceCurve = c; })
      .Add("moneyIcon", &Money::moneyIcon, Read::NodeAt())
      .Add("gameMoneyText", &Money::gameMoneyText, Read::ComponentAt<TextLabel>())
      .Add("btnMoneyText", &Money::btnMoneyText, Read::ComponentAt<TextLabel>())
      .Add("grayBtnMoneyText", &Money::grayBtnMoneyText, Read::ComponentAt<TextLabel>());
}

}  // namespace

// The merge grid, its cells, the car tokens, the coins and the coin flight: one
// line per behaviour, with the fields a template may set.
void AddGarage(ComponentRegistry& r) {
  // GridCell is registered without a table and so offers no keys. The two short tables are built
  // in place.
  r.Add<MergeManager>("MergeManager", MergeManagerFields())
      .Add<GridCell>("GridCell")
      .Add<CellObject>("CellObject", CellObjectFields())
      .Add<MoneyManager>("MoneyManager", MoneyManagerFields())
      .Add<UIMoveManager>("UIMoveManager", FieldTable<UIMoveManager>()
                                               .Add("prefObject", &UIMoveManager::prefObject, Read::TemplateName())
                                               .Add("count", &UIMoveManager::count, Read::Integer(0, 1000)))
      .Add<UIMover>("UIMover", FieldTable<UIMover>()
                                   .Add("speedCurve", &UIMover::speedCurve, Read::Curve(-kFar, kFar, kKeys))
                                   .Add("r", &UIMover::r, Read::Number(0, kFar)));
}

}  // namespace registry
