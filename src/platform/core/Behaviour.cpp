/*
 * Forwards a behaviour's controls to its entity's engine, which runs the hooks and keeps the
 * routines.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"

Behaviour::~Behaviour() = default;

Node& Behaviour::node() const { return entity_->node(); }

bool Behaviour::isActiveAndEnabled() const { return live_; }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake only the flag changes; Engine::Wake reads it afterwards and enables the behaviour
  // if it is still set.
  if (!awake_ || entity_ == nullptr || !entity_->activeInHierarchy() || !alive()) return;
  if (enabled)
    entity_->engine().Enable(*this);
  else
    entity_->engine().Disable(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  return entity_->engine().StartRoutine(*this, routine.Release());
}

void Behaviour::StopRoutine(RoutineHandle handle) { entity_->engine().StopRoutine(handle); }

void Behaviour::StopAllRoutines() { entity_->engine().StopRoutines(*this); }
