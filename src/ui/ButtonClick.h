#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventHook.h"
#include "platform/input/PointerHandlers.h"
#include "platform/math/Vec3.h"

class Entity;
class Node;

// A pressable interface button: it squashes to 87.5 % while held, springs back
// on release, and on a click invokes onClick, then plays the tap sound and a
// light haptic tick.
// A panel's main button (`primary`) is also pressed by Return, and so by a game
// controller's south button, which the window feeds as Return.
class ButtonClick : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Fires at most once in its life.
  bool singleClick = false;
  // Fires on press instead of on click.
  bool callOnHold = false;
  // The main button of its panel: Return presses it as a tap on its centre
  // would, so only while it shows and nothing lies over it (another panel, a
  // dimmer, the fade).
  bool primary = false;
  EventHook onClick;

  // A call named in the template data ("PanelManager.MenuPanel"). When the
  // button wakes, its scene or template is built: find looks for what the call
  // reaches from the button and returns the call, or an empty one when there is
  // nothing to call (one error line, and the call is left out).
  struct NamedCall {
    std::string name;
    std::function<std::function<void()>(Entity& button)> find;
  };
  std::vector<NamedCall> namedCalls;

  bool startAnimate = false;
  bool animateUp = false;
  Node* tr = nullptr;
  Vec3 currentScale = Vec3::one();
  bool firstDown = false;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  // The named calls join onClick.
  void Awake() override;
  void OnEnable() override { firstDown = false; }
  void Start() override;
  // Return, for a primary button.
  void Update() override;
  // The squash, in unscaled time, after every Update.
  void LateUpdate() override;

 private:
  void CallFunction();
  // A tap on the button's centre would land on the button.
  bool InFront() const;
  bool clickedOnce_ = false;
};
