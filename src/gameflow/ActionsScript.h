#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventHook.h"

// Forwards the game phases to callback lists on its own entity, so that a scene
// can react to them (an effect when a run starts, a sound on a win) without a
// behaviour of its own. Any number of entities may carry one. It subscribes
// before its first frame, so it hears the scene's onStart only if it starts
// before the game manager raises it; the subscriptions end with the relay.
class ActionsScript : public Behaviour {
 public:
  EventHook onStart;
  EventHook onPlay;
  EventHook onEnd;
  EventHook onWin;
  EventHook onLose;

 protected:
  // Pairs each phase of GameManager with the hook of the same name.
  void Start() override;
};
