#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/EventHook.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Vec3.h"

class Entity;
class Node;
class PopUpScript;
class TextLabel;

// The player's coins and the two garage buttons. Every change of gameMoney is
// written to the save record at once (in memory; the file is written at the end
// of a run). The next car costs priceCurve at the purchase index: the cars on
// the grid when the level was loaded plus the cars bought since. Rewards (a
// kill during the run, the win or lose reward at its end) are credited at once
// and shown as coin icons flying to the counter, whose text changes as each
// icon lands.
class MoneyManager : public Behaviour {
 public:
  static inline SceneSingleton<MoneyManager> scr;

  // The add-car button: normal when the price can be paid and a pair of cells
  // is free, gray otherwise.
  struct AddButtonSettings {
    Entity* normalBtn = nullptr;
    Entity* grayBtn = nullptr;
    KeyCurve priceCurve;  // price over the purchase index
    int32_t btnIndex = 0;  // purchase index
    int32_t price = 0;     // price of the next car

    // price = priceCurve at btnIndex, truncated toward zero.
    int32_t CalculatePrice();
    // A purchase (the add button's click).
    void CheckPrice();
    // Shows the normal or the gray button: gray when the coins held are below
    // the price or the grid has no free pair left.
    void ButtonGrayControl();
  };

  // The start button: normal when the grid holds a car, gray otherwise.
  struct StartButtonSettings {
    Entity* normalStartBtn = nullptr;
    Entity* grayStartBtn = nullptr;

    // Shows the normal or the gray button; true when the grid holds a car.
    bool ButtonGrayControl();
  };

  int32_t gameMoney = 0;
  int32_t winMoney = 0;   // base reward of a won level
  int32_t loseMoney = 0;  // base reward of a lost level
  Node* moneyIcon = nullptr;  // the counter's icon; coins fly to it and it pops as they land
  TextLabel* gameMoneyText = nullptr;
  TextLabel* btnMoneyText = nullptr;
  TextLabel* grayBtnMoneyText = nullptr;
  Vec3 moneyTargetPosition;  // where every coin flight ends (the icon, before the first frame)
  AddButtonSettings addBtnSettings;
  StartButtonSettings startBtnSettings;

  // Coins a purchase or a flight pays out: ten to a coin icon.
  static constexpr int32_t kCoinValue = 10;
  static constexpr float kFlightSeconds = 0.75f;

  // An end reward: the base plus kCoinValue a kill.
  static int32_t RewardTotal(int32_t base, int32_t kills);

  void SelectedAddButton() { addBtnSettings.CheckPrice(); }
  // Starts the run when the grid holds a car.
  void SelectedStartButton();
  // Credits value at once and flies one coin icon from pos (a screen point, or
  // a world point projected by the main camera when changeToScreenPoint).
  void GainMoney(int32_t value, Vec3 pos, bool changeToScreenPoint);
  void LoseMoney(int32_t value);
  // The price on both add buttons and the coins on the counter.
  void TextUpdate();

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The end rewards: base + 10 a kill, shown in full on the result panel and
  // paid in coins of ten (a remainder below ten is not paid).
  void WinMoney();
  void LoseMoney();
  void PayReward(int32_t base, TextLabel* label, Node* icon);
  // A coin landed on the counter.
  void OnReached();
  void SetCoins(int32_t value);
  // Kills so far, from the level's stage director; 0 while the scene has none.
  int32_t KilledEnemyCount() const;

  // Every coin flight raises this one hook when it lands, so a payment makes
  // no new listener list.
  EventHook coinReached_;
  PopUpScript* popUp_ = nullptr;  // the icon's pop, found before the first frame
  bool warnedNoCamera_ = false;
};
