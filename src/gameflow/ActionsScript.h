#pragma once

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventHook.h"

class Emitter;
class Entity;

// Forwards the game phases to callback lists on its own entity, so that a scene
// can react to them (an effect when a run starts, a sound on a win) without a
// behaviour of its own. Any number of entities may carry one. It subscribes
// before its first frame, so it hears the scene's onStart only if it starts
// before the game manager raises it; the subscriptions end with the relay.
//
// Besides callbacks added by code, each hook takes a list of calls set in the
// template data: a target entity and what to do to it (play or stop its
// particles, show or hide it, shake or flash it). They join their hooks in
// Start, after the callbacks code added before, in the order the data lists
// them. A call whose target lacks what it needs is logged once there and left
// out, so a hook never fails when it fires.
class ActionsScript : public Behaviour {
 public:
  enum class Method {
    none,   // left out (a name the data reader refused)
    Play,   // the particle systems on the target and below it start
    Stop,   // ... stop emitting; live particles finish their lives
    Show,   // the target becomes active
    Hide,   // ... inactive
    Shake,  // the CameraShake on the target shakes
    Flash,  // the ScreenFlash on the target flashes
  };
  struct Call {
    Entity* target = nullptr;
    Method method = Method::none;
    // When set, the target is first moved to this entity's world position (an
    // effect of the scene placed over the convoy where the run ended).
    Entity* at = nullptr;
  };
  // A hook with the calls set for it and the name both go by in the data.
  struct Phase {
    const char* name;
    EventHook ActionsScript::*hook;
    std::vector<Call> ActionsScript::*calls;
  };

  EventHook onStart;
  EventHook onPlay;
  EventHook onEnd;
  EventHook onWin;
  EventHook onLose;

  std::vector<Call> onStartCalls;
  std::vector<Call> onPlayCalls;
  std::vector<Call> onEndCalls;
  std::vector<Call> onWinCalls;
  std::vector<Call> onLoseCalls;

  static constexpr std::array<Phase, 5> kPhases = {{
      {"onStart", &ActionsScript::onStart, &ActionsScript::onStartCalls},
      {"onPlay", &ActionsScript::onPlay, &ActionsScript::onPlayCalls},
      {"onEnd", &ActionsScript::onEnd, &ActionsScript::onEndCalls},
      {"onWin", &ActionsScript::onWin, &ActionsScript::onWinCalls},
      {"onLose", &ActionsScript::onLose, &ActionsScript::onLoseCalls},
  }};

 protected:
  // Adds the set calls to their hooks, then pairs each phase of GameManager
  // with the hook of the same name.
  void Start() override;

 private:
  // What the target of a call lacks ("no particle system"), or null when it
  // has what the call needs.
  static const char* Missing(const Call& call);
  // Does a call now; a target gone since does nothing, a place gone since is not moved to.
  void Run(Entity* target, Entity* at, Method method);

  // The particle systems of a Play or Stop target, gathered at each call into
  // room made at start for the largest target, so a call allocates nothing.
  std::vector<Emitter*> emitters_;
};
