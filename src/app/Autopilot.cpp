#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "combat/Boss.h"
#include "combat/CollectableManager.h"
#include "combat/HealthPack.h"
#include "combat/LevelManager.h"
#include "combat/Obstacle.h"
#include "combat/ObstacleManager.h"
#include "convoy/Car.h"
#include "convoy/CarTypeNames.h"
#include "convoy/MovementController.h"
#include "convoy/SettingsScript.h"
#include "framework/FadeScript.h"
#include "framework/LoadFillBar.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "garage/CellObject.h"
#include "garage/MergeManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/UiImage.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

using StandardAssets::SA;
using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

namespace {

constexpr int kPauseFrames = 20;      // a person's pause between two actions
constexpr int kLongestDrag = 120;     // frames before a drag is let go wherever it is
constexpr float kOverTarget = 6.0f;   // pixels: the dragged token is over the other one
constexpr int kHoldOverTarget = 8;    // frames it is held there before the finger lets go
constexpr float kMostPerFrame = 30.0f;  // pixels a finger moves in a frame
constexpr int kResultFrames = 150;    // the result panel is read and its coins land
constexpr float kSteerEdge = 0.1f;    // share of the screen's width a steering finger keeps from its edges
constexpr float kLookAhead = 40.0f;   // metres of road ahead a driver reads
constexpr float kCarAndBarrelHalfWidths = 1.1f;  // a car's half width, a barrel's, and a margin

// Where an interface element is drawn, from the last layout; false when it is not.
bool DrawnCentre(const Entity* element, Vec2& centre) {
  if (element == nullptr || !element->activeInHierarchy()) return false;
  for (const InterfaceRoot* root : InterfaceRoot::roots())
    for (const InterfaceRoot::DrawItem& item : root->items())
      if (item.node == &element->node()) {
        centre = item.screenRect.center();
        return true;
      }
  return false;
}

// Where a token stands on the grid, on screen (its ground point: a held token is lifted).
bool OnScreen(const Node& token, Vec2& at) {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return false;
  Vec3 p = token.position();
  p.y = 0.0f;
  const Vec3 s = camera->WorldToScreenPoint(p);
  if (s.z <= 0.0f) return false;
  at = {s.x, s.y};
  return true;
}

bool Mergeable(const Car& a, const Car& b) { return a.carType == b.carType && a.upgradeType != CarManager::CarTypes::empty; }

// The result panel that is up, if one is: true with `won` set.
bool ResultShown(bool& won) {
  const PanelManager* panels = PanelManager::manager.get();
  if (panels == nullptr) return false;
  for (const PanelTypeHolder* holder : panels->allPanels()) {
    if (holder == nullptr || !holder->entity().activeInHierarchy()) continue;
    if (holder->panelType == PanelType::win || holder->panelType == PanelType::lose) {
      won = holder->panelType == PanelType::win;
      return true;
    }
  }
  return false;
}

void CountKills(int& kills, int& enemies) {
  if (const LevelManager* director = LevelManager::scr.get()) {
    kills = director->killedEnemyCount;
    enemies = director->totalEnemyCount;
  }
}

int ConvoyCount() {
  int count = 0;
  if (const CarManager* convoy = CarManager::scr.get())
    for (const Car* car : convoy->carList) count += car != nullptr ? 1 : 0;
  return count;
}

std::string ConvoyCars() {
  std::string names;
  if (const CarManager* convoy = CarManager::scr.get())
    for (const Car* car : convoy->carList)
      if (car != nullptr) {
        if (!names.empty()) names += ' ';
        names += CarTypeName(static_cast<int>(car->carType));
      }
  return names.empty() ? "none" : names;
}

}  // namespace

void Autopilot::BeforeStep(Engine& engine, InputSystem& input) {
  ++frame_;
  now_ = engine.clock().time;
  if (const GameManager* game = GameManager::instance.get(); game != scene_) {
    scene_ = game;
    if (game != nullptr) NewLevel();
  }
  if (finished_) return;
  NoteMoments();
  if (action_ == Action::tap || action_ == Action::drag) {
    if (!Continue(input)) {
      action_ = Action::none;
      pause_ = kPauseFrames;
    }
    return;
  }
  if (SA::IsGame()) {
    if (!runStarted_) {
      runStarted_ = true;
      runStart_ = now_;
      current_.coinsAtRun = SA::SaveData != nullptr ? SA::SaveData->coins : 0;
    }
    current_.carsAtRun = std::max(current_.carsAtRun, ConvoyCount());
    Drive(input);
    return;
  }
  if (action_ == Action::steer) {  // the run is over: the finger comes off
    input.PointerUp(pointer_);
    action_ = Action::none;
    pause_ = kPauseFrames;
  }
  if (bool won = false; scene_ != nullptr && ResultShown(won)) {
    Result(engine, input, won);
    return;
  }
  if (pause_ > 0) {
    --pause_;
    return;
  }
  Garage(engine, input);
}

void Autopilot::NewLevel() {
  current_ = {};
  if (results_.empty()) current_.frames.loading = loadingFrame_;
  bossHealth_ = 0;
  bossHurt_ = false;
  current_.level = Mathf::NextSaturated(SA::GetLevel());
  current_.coinsBefore = SA::SaveData != nullptr ? SA::SaveData->coins : 0;
  resultSeen_ = false;
  runStarted_ = false;
  started_ = false;
  action_ = Action::none;
  pause_ = kPauseFrames;
  missedLooks_ = 0;
  sightings_.clear();
  seen_.assign(static_cast<size_t>(std::max(policy_.reactionFrames, 0)) + 1, View{});
  looks_ = 0;
  if (onLevelStart) onLevelStart(current_.level);
}

void Autopilot::NoteMoments() {
  Moments& m = current_.frames;
  if (scene_ == nullptr) {
    // The boot: its fade from black is over and the bar has not passed half way.
    const StandardAssets::FadeScript* fade = StandardAssets::FadeScript::fadeScript.get();
    const StandardAssets::LoadFillBar* bar = StandardAssets::LoadFillBar::loadFillBar.get();
    const bool halfFull = bar != nullptr && bar->fillImage != nullptr && bar->fillImage->fillAmount() > 0.5f;
    if (fade != nullptr && !fade->animate && fade->colorTo.a == 0.0f && !halfFull) loadingFrame_ = frame_;
    return;
  }
  if (!SA::IsGame()) return;
  if (m.run == 0) m.run = frame_;
  const LevelManager* director = LevelManager::scr.get();
  if (director == nullptr) return;
  if (m.fight == 0 && director->killedEnemyCount > 0) m.fight = frame_;
  const Boss* boss = director->boss();
  current_.hasBoss = current_.hasBoss || boss != nullptr;
  if (boss == nullptr || !boss->entity().activeInHierarchy()) return;
  if (bossHealth_ == 0) bossHealth_ = boss->health;
  if (!bossHurt_ && boss->health == bossHealth_) m.boss = frame_;
  bossHurt_ = bossHurt_ || boss->health < bossHealth_;
}

void Autopilot::Result(Engine& engine, InputSystem& input, bool won) {
  if (!resultSeen_) {
    resultSeen_ = true;
    resultWait_ = kResultFrames;
    current_.won = won;
    current_.gameSeconds = runStarted_ ? now_ - runStart_ : 0.0;
    current_.templateNumber = LevelSpawnManager::scr.exists() ? LevelSpawnManager::scr->levelName : 0;
    current_.cars = ConvoyCars();
    current_.carsLeft = ConvoyCount();
    CountKills(current_.kills, current_.enemies);
    return;
  }
  if (resultWait_ > 0) {
    if (--resultWait_ > 0) return;
    current_.coinsAfter = SA::SaveData != nullptr ? SA::SaveData->coins : 0;
    current_.frames.result = frame_;
    results_.push_back(current_);
    if (onLevel) onLevel(current_);
    if (static_cast<int>(results_.size()) >= levels_) {
      finished_ = true;
      return;
    }
  }
  Vec2 at;
  if (DrawnCentre(engine.Find(won ? "NextButton" : "RetryButton"), at)) Tap(input, at);
}

void Autopilot::Garage(Engine& engine, InputSystem& input) {
  MergeManager* grid = MergeManager::scr.get();
  // Nothing to press until the garage is up and the fade has cleared.
  if (grid == nullptr || !grid->entity().activeInHierarchy()) return;
  if (const StandardAssets::FadeScript* fade = StandardAssets::FadeScript::fadeScript.get(); fade != nullptr && fade->animate)
    return;

  Vec2 at;
  if (DrawnCentre(engine.Find("AddButton"), at) && !grid->GetFirstEmptyCells(grid->cellSize).empty()) {
    Tap(input, at);
    ++purchases_;
    return;
  }
  if (StartMerge(*grid, input)) return;
  if (DrawnCentre(engine.Find("StartButton"), at)) {
    Tap(input, at);
    started_ = true;
    current_.frames.garage = frame_;
  }
}

bool Autopilot::StartMerge(const MergeManager& grid, InputSystem& input) {
  const std::vector<CellObject*>& tokens = grid.objects;
  for (size_t i = 0; i < tokens.size(); ++i)
    for (size_t j = i + 1; j < tokens.size(); ++j) {
      const Car* a = tokens[i]->entity().Get<Car>();
      const Car* b = tokens[j]->entity().Get<Car>();
      if (a == nullptr || b == nullptr || !tokens[i]->entity().activeInHierarchy() ||
          !tokens[j]->entity().activeInHierarchy() || !Mergeable(*a, *b))
        continue;
      Vec2 from;
      if (!OnScreen(tokens[i]->node(), from)) continue;
      // A glance that misses the pair looks again a little later; after a few
      // such looks the player starts with what the grid holds.
      if (policy_.mergeNoticeChance < 1.0f && !Chance(policy_.mergeNoticeChance)) {
        if (++missedLooks_ > policy_.looksBeforeStart) return false;
        pause_ = policy_.lookFrames;
        return true;
      }
      missedLooks_ = 0;
      dragged_ = &tokens[i]->node();
      onto_ = &tokens[j]->node();
      pointer_ = from;
      input.PointerMoved(from);
      input.PointerDown(from);
      action_ = Action::drag;
      step_ = 0;
      overTarget_ = 0;
      ++merges_;
      return true;
    }
  return false;
}

void Autopilot::Drive(InputSystem& input) {
  if (!policy_.steers) return;
  const View& view = Delayed(Look());
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (action_ != Action::steer) {
    pointer_ = {w * 0.5f, h * 0.3f};
    input.PointerMoved(pointer_);
    input.PointerDown(pointer_);
    action_ = Action::steer;
    step_ = 0;
    return;
  }
  ++step_;
  const CarManager* convoy = CarManager::scr.get();
  const MovementController* mover = convoy != nullptr ? convoy->movementController : nullptr;
  const float metresPerPixel = mover != nullptr ? SettingsScript::mulX() * SettingsScript::sens() * mover->leftRightSpeed() : 0.0f;
  if (convoy == nullptr || metresPerPixel <= 0.0f) return;
  // The finger closes a fifth of the gap each frame, no faster than a finger moves.
  const float x = convoy->node().position().x;
  const float pixels = std::clamp((SteerGoal(x, view) - x) / metresPerPixel * 0.2f, -kMostPerFrame, kMostPerFrame);
  const float next = pointer_.x + pixels;
  if (next < w * kSteerEdge || next > w * (1.0f - kSteerEdge)) {
    // Out of room on the glass: lift the finger and put it down in the middle again.
    input.PointerUp(pointer_);
    action_ = Action::none;
    return;
  }
  pointer_.x = next;
  input.PointerMoved(pointer_);
}

void Autopilot::Tap(InputSystem& input, Vec2 at) {
  pointer_ = at;
  input.PointerMoved(at);
  input.PointerDown(at);
  action_ = Action::tap;
  step_ = 0;
}

bool Autopilot::Continue(InputSystem& input) {
  ++step_;
  if (action_ == Action::tap) {
    input.PointerUp(pointer_);
    return false;
  }
  // A drag: move the finger until the dragged token is seen over the other one.
  Vec2 held, target;
  const bool seen = dragged_ != nullptr && onto_ != nullptr && OnScreen(*dragged_, held) && OnScreen(*onto_, target);
  const Vec2 error = seen ? target - held : Vec2{};
  // Over the other token, the finger holds still a moment before it lets go,
  // so the grid sees the whole footprint there.
  overTarget_ = seen && error.magnitude() < kOverTarget ? overTarget_ + 1 : 0;
  if (!seen || step_ >= kLongestDrag || overTarget_ >= kHoldOverTarget) {
    input.PointerUp(pointer_);
    dragged_ = onto_ = nullptr;
    return false;
  }
  const float length = error.magnitude();
  const Vec2 move = length > kMostPerFrame ? error * (kMostPerFrame / length) : error;
  pointer_ = pointer_ + move;
  input.PointerMoved(pointer_);
  return true;
}

bool Autopilot::Chance(float probability) {
  // The top 24 bits as a fraction: the same draw on every platform.
  return static_cast<float>(chance_() >> 8) * (1.0f / 16777216.0f) < probability;
}

bool Autopilot::Notices(const Node& hazard) {
  if (policy_.missChance <= 0.0f) return true;
  for (Sighting& s : sightings_)
    if (s.hazard == &hazard && s.lastFrame >= frame_ - 1) {
      s.lastFrame = frame_;
      return s.noticed;
    }
  // A new sighting: a hazard out of sight for a frame (or a pooled one in a new
  // place) is seen afresh.
  std::erase_if(sightings_, [&](const Sighting& s) { return s.hazard == &hazard || s.lastFrame < frame_ - 1; });
  const bool noticed = !Chance(policy_.missChance);
  sightings_.push_back({&hazard, frame_, noticed});
  return noticed;
}

Autopilot::View Autopilot::Look() {
  View view;
  const CarManager* convoy = CarManager::scr.get();
  if (convoy == nullptr || convoy->movementController == nullptr) return view;
  const float z = convoy->node().position().z;
  for (const Car* car : convoy->carList) view.hurt = view.hurt || (car != nullptr && car->health * 4 < car->totalHealth * 3);
  if (const CollectableManager* packs = CollectableManager::scr.get()) {
    float nearest = kLookAhead;
    for (const Node* child : packs->node().children()) {
      const Entity& pack = child->entity();
      const float ahead = child->position().z - z;
      if (pack.activeInHierarchy() && pack.Get<HealthPack>() != nullptr && ahead > 1.0f && ahead < kLookAhead &&
          Notices(*child) && ahead < nearest) {
        nearest = ahead;
        view.packSeen = true;
        view.packX = child->position().x;
      }
    }
  }
  if (const ObstacleManager* obstacles = ObstacleManager::scr.get())
    for (const Node* child : obstacles->node().children()) {
      const Obstacle* o = child->entity().Get<Obstacle>();
      const float ahead = child->position().z - z;
      if (o != nullptr && child->entity().activeInHierarchy() && o->myType == ObstacleManager::obstacleType::barrel &&
          ahead > -4.0f && ahead < kLookAhead && view.barrels < View::kMostBarrels && Notices(*child))
        view.barrelX[view.barrels++] = child->position().x;
    }
  return view;
}

const Autopilot::View& Autopilot::Delayed(const View& now) {
  if (seen_.empty()) seen_.assign(static_cast<size_t>(std::max(policy_.reactionFrames, 0)) + 1, View{});
  const int64_t size = static_cast<int64_t>(seen_.size());
  seen_[static_cast<size_t>(looks_ % size)] = now;
  ++looks_;
  // The view reactionFrames before this one: the oldest in the ring.
  if (looks_ < size) return nothing_;
  return seen_[static_cast<size_t>(looks_ % size)];
}

float Autopilot::SteerGoal(float convoyX, const View& view) const {
  // A slow sweep across the middle of the road, about six seconds each way.
  float goal = std::sin(static_cast<float>(step_) * 0.009f) * 1.2f;
  const CarManager* convoy = CarManager::scr.get();
  const MovementController* mover = convoy != nullptr ? convoy->movementController : nullptr;
  if (mover == nullptr) return goal;
  // A hurt car: head for the nearest health pack on the road ahead.
  if (view.hurt && view.packSeen) goal = view.packX;
  // Barrels ahead: the convoy's whole width keeps clear of every one of them.
  if (view.barrels == 0) return goal;
  float halfWidth = 0.0f;
  for (const Vec3& slot : convoy->carPositionList) halfWidth = std::max(halfWidth, std::fabs(slot.x));
  const float clearance = halfWidth + kCarAndBarrelHalfWidths;
  float best = convoyX, bestScore = -1e9f;
  for (float x = mover->currentLimit.x; x <= mover->currentLimit.y + 1e-4f; x += 0.1f) {
    float room = 1e9f;
    for (int i = 0; i < view.barrels; ++i) room = std::min(room, std::fabs(x - view.barrelX[i]));
    // Clear of every barrel and nearest the wish; else as far from them as the road allows.
    const float score = room >= clearance ? 100.0f - std::fabs(x - goal) : room - clearance;
    if (score > bestScore) {
      bestScore = score;
      best = x;
    }
  }
  return best;
}

std::string Autopilot::Describe(const LevelResult& r) {
  char line[512];
  std::snprintf(line, sizeof line, "level %d (Level %d): %s in %.1f s, kills %d of %d, coins %d -> %d, frames:", r.level,
                r.templateNumber, r.won ? "won" : "lost", r.gameSeconds, r.kills, r.enemies, r.coinsBefore, r.coinsAfter);
  std::string text = line;
  const std::pair<const char*, int64_t> moments[] = {
      {"loading", r.frames.loading}, {"garage", r.frames.garage}, {"run", r.frames.run},
      {"fight", r.frames.fight},     {"boss", r.frames.boss},     {"result", r.frames.result},
  };
  const char* separator = " ";
  for (const auto& [name, frame] : moments)
    if (frame > 0) {
      text.append(separator).append(name).append(" ").append(std::to_string(frame));
      separator = ", ";
    }
  return text + ", cars " + r.cars;
}
