#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineLocal.h"

class Entity;

// Reveals the parts of an interface group after group when it is shown: the
// first group at once, each next one 0.125 s of real time after the previous.
//
// Plain mode (onlyAnimationList) replays the whole sequence on every show. In
// break-point mode a group marked isBreakPoint stops the reveal after it is
// shown, and the list is recorded in breakPoints until something resumes it
// (RemoveLastBreakPoint); hiding keeps what was revealed, and the next show goes
// on from where the list stopped. The timer runs on this behaviour and stops when
// its entity is switched off.
//
// Only the first step of a plain-mode show is a plain step: every later one is a
// break-point step, so a break-point group after the first stops a plain list too.
class AnimationPopupList : public Behaviour {
 public:
  static constexpr float kStepSeconds = 0.125f;

  // One group, switched on together.
  struct ChildList {
    std::vector<Entity*> child;
    bool isBreakPoint = false;
    // Revealed in break-point mode; never cleared.
    bool activated = false;
  };
  struct Parent {
    std::vector<ChildList> childList;
  };

  // True: plain mode; false: break-point mode.
  bool onlyAnimationList = true;
  // The groups, in reveal order.
  Parent parentList;

  // Lists stopped at a break point, in the order they stopped (a list may be in
  // it more than once); shared by every list of the engine. Only
  // RemoveLastBreakPoint takes entries out, and a list that is destroyed.
  static inline EngineLocal<std::vector<AnimationPopupList*>> breakPoints;

  void AddBreakPoint();
  // Runs the break-point step at the current group again, if the entity is
  // shown; the list and its place are left as they are.
  void RemoveBreakPoint();
  // Moves the last stopped list past its break point, resumes it if it is shown,
  // and forgets it. Nothing when no list is stopped.
  static void RemoveLastBreakPoint();

 protected:
  // Shows the groups from the current one on (from the first in plain mode).
  void OnEnable() override;
  // Stops the timer and hides the groups not kept (every group in plain mode).
  void OnDisable() override;
  // Takes its entries out of breakPoints, so that nothing resumes a list that is gone.
  void OnDestroy() override;

 private:
  void ActivateElementOld();
  void ActivateElement();
  void DisableAllChildrenOld();
  void DisableAllChildren();
  // Switches on every entity of the group; a missing one is a warning.
  static void Show(const ChildList& group);
  static void Hide(const ChildList& group);
  void StartTimer();

  int32_t currentIndex = 0;
};
