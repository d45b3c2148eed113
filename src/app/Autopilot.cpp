#include "app/Autopilot.h"

#include <cmath>

#include "convoy/Car.h"
#include "framework/FadeScript.h"
#include "framework/SA.h"
#include "garage/CellObject.h"
#include "garage/MergeManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/InterfaceRoot.h"

using StandardAssets::SA;
using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

namespace {

constexpr int kPauseFrames = 20;      // a person's pause between two actions
constexpr int kLongestDrag = 120;     // frames before a drag is let go wherever it is
constexpr float kOverTarget = 6.0f;   // pixels: the dragged token is over the other one
constexpr float kMostPerFrame = 30.0f;  // pixels a finger moves in a frame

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

}  // namespace

void Autopilot::BeforeStep(Engine& engine, InputSystem& input) {
  if (action_ == Action::tap || action_ == Action::drag) {
    if (!Continue(input)) {
      action_ = Action::none;
      pause_ = kPauseFrames;
    }
    return;
  }
  if (SA::IsGame()) {
    Drive(input);
    return;
  }
  if (action_ == Action::steer) {  // the run is over: the finger comes off
    input.PointerUp(pointer_);
    action_ = Action::none;
    pause_ = kPauseFrames;
  }
  if (pause_ > 0) {
    --pause_;
    return;
  }
  Garage(engine, input);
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
  const std::vector<CellObject*>& tokens = grid->objects;
  for (size_t i = 0; i < tokens.size(); ++i)
    for (size_t j = i + 1; j < tokens.size(); ++j) {
      const Car* a = tokens[i]->entity().Get<Car>();
      const Car* b = tokens[j]->entity().Get<Car>();
      if (a == nullptr || b == nullptr || !tokens[i]->entity().activeInHierarchy() ||
          !tokens[j]->entity().activeInHierarchy() || !Mergeable(*a, *b))
        continue;
      Vec2 from;
      if (!OnScreen(tokens[i]->node(), from)) continue;
      dragged_ = &tokens[i]->node();
      onto_ = &tokens[j]->node();
      pointer_ = from;
      input.PointerMoved(from);
      input.PointerDown(from);
      action_ = Action::drag;
      step_ = 0;
      ++merges_;
      return;
    }
  if (DrawnCentre(engine.Find("StartButton"), at)) {
    Tap(input, at);
    started_ = true;
  }
}

void Autopilot::Drive(InputSystem& input) {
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
  // A slow sweep across the middle of the screen, about four seconds each way.
  pointer_.x = w * 0.5f + std::sin(static_cast<float>(step_) * 0.013f) * w * 0.3f;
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
  if (!seen || step_ >= kLongestDrag || (step_ > 2 && error.magnitude() < kOverTarget)) {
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
