/*
 * Turns presses, releases and clicks on a button into a scale animation and a run of onClick. The
 * press and release handlers set flags that LateUpdate reads to move the scale. Either the press
 * or the click goes on to CallFunction, as callOnHold decides, so one tap runs the listeners once.
 * Update sends a Return key through the same three handlers.
 */
#include "ui/ButtonClick.h"

#include "framework/SA.h"
#include "garage/MergeManager.h"
#include "platform/audio/Sound.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventData.h"
#include "platform/ui/InterfaceRoot.h"

using StandardAssets::SA;

namespace {

// A finger that drags a token may pass over a button: it must not press it.
bool TokenDragged() {
  const MergeManager* grid = MergeManager::scr.get();
  return grid != nullptr && grid->draggingObject;
}

}  // namespace

void ButtonClick::Awake() {
  for (const NamedCall& call : namedCalls) {
    // An empty find and a find that returns an empty function both end in the error line; the
    // remaining calls still join onClick.
    std::function<void()> action = call.find ? call.find(entity()) : nullptr;
    if (action)
      onClick.AddListener(std::move(action));
    else
      Log::Error("ButtonClick " + entity().name() + ": onClick: \"" + call.name +
                 "\" finds nothing to call in the scene; the call is left out");
  }
  namedCalls.clear();
}

void ButtonClick::Start() { tr = &node(); }

void ButtonClick::Update() {
  if (!primary || !Input::GetKeyDown(Key::Return) || !InFront()) return;
  // A tap: the press, the release and the click, as the events deliver them.
  const PointerEventData tap;
  OnPointerDown(tap);
  OnPointerUp(tap);
  OnPointerClick(tap);
}

// Hits the centre of the button's first drawn item, then climbs from the hit node through its
// parents, so a hit on a child of the button counts too.
bool ButtonClick::InFront() const {
  const InterfaceRoot* root = InterfaceRoot::Of(node());
  if (root == nullptr) return false;
  for (const InterfaceRoot::DrawItem& item : root->items()) {
    if (item.node != &node()) continue;
    InterfaceRoot::Hit hit;
    if (!InterfaceRoot::RaycastTopmost(item.screenRect.center(), hit) || !hit.item->interactable) return false;
    for (const Node* n = &hit.entity->node(); n != nullptr; n = n->parent())
      if (n == &node()) return true;
    return false;
  }
  return false;  // not drawn
}

void ButtonClick::OnPointerDown(const PointerEventData&) {
  if (TokenDragged()) return;
  if (tr == nullptr) tr = &node();
  // Taken at the first press after each enable: a second press during the spring back would
  // otherwise store a half-squashed scale as the one to return to.
  if (!firstDown) {
    currentScale = tr->localScale();
    firstDown = true;
  }
  startAnimate = true;
  animateUp = false;
  if (callOnHold) CallFunction();
}

void ButtonClick::OnPointerUp(const PointerEventData&) { animateUp = true; }

void ButtonClick::OnPointerClick(const PointerEventData&) {
  if (callOnHold || TokenDragged()) return;
  CallFunction();
}

void ButtonClick::CallFunction() {
  if (singleClick && clickedOnce_) return;
  // Set before Invoke, so a listener that leads back here cannot run the calls again.
  if (singleClick) clickedOnce_ = true;
  onClick.Invoke();
  // After the button's own work, so a switch that turns sound or haptics on
  // is heard and felt at once.
  Sound::Play(Sound::Effect::buttonTap);
  SA::PlayHaptic(SA::HapticTypes::LightImpact);
}

void ButtonClick::LateUpdate() {
  if (!startAnimate || tr == nullptr) return;
  Vec3 target = animateUp ? currentScale : currentScale * 0.875f;
  tr->SetLocalScale(Vec3::MoveTowards(tr->localScale(), target, 3.0f * Time::unscaledDeltaTime()));
  if (animateUp && (tr->localScale() - currentScale).sqrMagnitude() < 1e-10f) {
    startAnimate = false;
    animateUp = false;
  }
}
