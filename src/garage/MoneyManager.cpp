#include "garage/MoneyManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "combat/LevelManager.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/UIManager.h"
#include "garage/MergeManager.h"
#include "garage/UIMoveManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Entity.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "presentation/PopUpScript.h"

using StandardAssets::SA;

namespace {

// Writes the number without building a string (the counter changes during a run).
void ShowNumber(TextLabel* label, int32_t value, const char* prefix = "") {
  if (label == nullptr) return;
  char buffer[16];
  char* out = buffer;
  while (*prefix != '\0') *out++ = *prefix++;
  const auto result = std::to_chars(out, buffer + sizeof buffer, value);
  label->SetText(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

int32_t SaturatedAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

void ShowOneOf(Entity* shown, Entity* hidden) {
  if (hidden != nullptr) hidden->SetActive(false);
  if (shown != nullptr) shown->SetActive(true);
}

}  // namespace

void MoneyManager::Awake() {
  scr.Set(*this);
  coinReached_.AddListener([this] { OnReached(); });
}

void MoneyManager::Start() {
  if (moneyIcon != nullptr) {
    // The interface is laid out in the frame's input phase, after Start: lay the
    // counter's root out now so the icon stands where it will be drawn.
    if (auto* root = moneyIcon->entity().GetInParent<InterfaceRoot>(true)) root->Layout();
    moneyTargetPosition = moneyIcon->position();
    popUp_ = moneyIcon->entity().Get<PopUpScript>();
  }
  if (SA::SaveData != nullptr) gameMoney = SA::SaveData->coins;
  addBtnSettings.CalculatePrice();
  addBtnSettings.ButtonGrayControl();
  startBtnSettings.ButtonGrayControl();
  TextUpdate();
  Own(GameManager::onWin.Subscribe([this] { WinMoney(); }));
  Own(GameManager::onLose.Subscribe([this] { LoseMoney(); }));
}

int32_t MoneyManager::AddButtonSettings::CalculatePrice() {
  const float value = priceCurve.Evaluate(static_cast<float>(btnIndex));
  // Truncated toward zero; a curve beyond the int range holds at its ends.
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  price = std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp(std::trunc(static_cast<double>(value)), kLowest, kHighest));
  return price;
}

void MoneyManager::AddButtonSettings::ButtonGrayControl() {
  const MoneyManager* money = MoneyManager::scr.get();
  // Gray too when the grid has no free pair: a tap would buy nothing.
  const MergeManager* grid = MergeManager::scr.get();
  const bool gray = money == nullptr || money->gameMoney < price || (grid != nullptr && !grid->HasFreePair());
  if (gray) ShowOneOf(grayBtn, normalBtn);
  else ShowOneOf(normalBtn, grayBtn);
}

bool MoneyManager::StartButtonSettings::ButtonGrayControl() {
  const MergeManager* grid = MergeManager::scr.get();
  const bool gray = grid == nullptr || grid->objects.empty();
  if (gray) ShowOneOf(grayStartBtn, normalStartBtn);
  else ShowOneOf(normalStartBtn, grayStartBtn);
  return !gray;
}

void MoneyManager::AddButtonSettings::CheckPrice() {
  MoneyManager& money = *MoneyManager::scr;
  if (money.gameMoney < price) {
    Log::Info("not enough money man!!!");
  } else {
    MergeManager* grid = MergeManager::scr.get();
    if (grid == nullptr) {
      Log::Warning("MoneyManager: no merge grid in the scene; nothing is bought");
      return;
    }
    // No free pair, or a car template that builds no car: the grid has said
    // which; nothing is charged or refreshed.
    if (!grid->AddObject()) return;
    money.LoseMoney(price);
    Sound::Play(Sound::Effect::purchase);
    btnIndex = std::min(btnIndex, std::numeric_limits<int32_t>::max() - 1) + 1;
    CalculatePrice();
  }
  ButtonGrayControl();
  money.startBtnSettings.ButtonGrayControl();
  money.TextUpdate();
}

void MoneyManager::SelectedStartButton() {
  if (!startBtnSettings.ButtonGrayControl()) return;
  if (GameManager* game = GameManager::instance.get()) game->Play();
  else Log::Warning("MoneyManager: no game manager in the scene; the run cannot start");
}

void MoneyManager::SetCoins(int32_t value) {
  gameMoney = value;
  if (SA::SaveData != nullptr) SA::SaveData->coins = gameMoney;
}

void MoneyManager::LoseMoney(int32_t value) {
  SetCoins(SaturatedAdd(gameMoney, -value));
  TextUpdate();
}

void MoneyManager::GainMoney(int32_t value, Vec3 pos, bool changeToScreenPoint) {
  SetCoins(SaturatedAdd(gameMoney, value));
  if (changeToScreenPoint) {
    if (const Camera* camera = Camera::main()) {
      pos = camera->WorldToScreenPoint(pos);
    } else if (!warnedNoCamera_) {
      Log::Warning("MoneyManager: no main camera; coins fly from the point as given");
      warnedNoCamera_ = true;
    }
  }
  if (UIMoveManager* flights = UIMoveManager::scr.get()) flights->StartMove(pos, moneyTargetPosition, kFlightSeconds, 0.0f, &coinReached_);
  else OnReached();  // nothing to fly: the coin lands at once
}

void MoneyManager::TextUpdate() {
  ShowNumber(btnMoneyText, addBtnSettings.price);
  ShowNumber(grayBtnMoneyText, addBtnSettings.price);
  ShowNumber(gameMoneyText, gameMoney);
}

void MoneyManager::OnReached() {
  TextUpdate();
  Sound::Play(Sound::Effect::coin);
  if (popUp_ != nullptr) popUp_->Play();
}

int32_t MoneyManager::KilledEnemyCount() const {
  // The level's stage director counts the kills; without one a level pays its
  // base reward only.
  const LevelManager* director = LevelManager::scr.get();
  return director != nullptr ? director->killedEnemyCount : 0;
}

void MoneyManager::WinMoney() {
  UIManager* hud = UIManager::scr.get();
  PayReward(winMoney, hud != nullptr ? hud->winMoneyText : nullptr, hud != nullptr ? hud->winMoneyIcon : nullptr);
}

void MoneyManager::LoseMoney() {
  UIManager* hud = UIManager::scr.get();
  PayReward(loseMoney, hud != nullptr ? hud->loseMoneyText : nullptr, hud != nullptr ? hud->loseMoneyIcon : nullptr);
}

int32_t MoneyManager::RewardTotal(int32_t base, int32_t kills) {
  return SaturatedAdd(base, std::min(kills, std::numeric_limits<int32_t>::max() / kCoinValue) * kCoinValue);
}

void MoneyManager::PayReward(int32_t base, TextLabel* label, Node* icon) {
  const int32_t total = RewardTotal(base, KilledEnemyCount());
  ShowNumber(label, total, "+");
  // Without the panel's icon the coins start from the counter itself.
  const Vec3 from = icon != nullptr ? icon->position() : moneyTargetPosition;
  for (int32_t i = 0; i < total / kCoinValue; ++i) GainMoney(kCoinValue, from, false);
  // The run's end wrote the file before the reward: write it again, so a game
  // closed on the result panel keeps the coins it showed.
  SA::Save();
}
