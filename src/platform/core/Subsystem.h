#pragma once

#include <span>

class Engine;
class Entity;

// An engine service stepped by the frame loop (physics, input, drawing). The
// Engine owns its subsystems and calls them at fixed points of each frame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Once, when the engine takes it (Engine::AddSubsystem); it is destroyed
  // with that engine.
  virtual void Attached(Engine& /*engine*/) {}
  // When a template or a scene has been built, before any of its behaviours
  // wakes: every entity of it, the hidden ones too. For set-up that must be done
  // before the first frame even for what is not shown yet (a pooled entity
  // shown in the middle of a run must not allocate then).
  virtual void Built(std::span<Entity* const> /*entities*/) {}
  // After every behaviour's FixedUpdate of one fixed step.
  virtual void FixedStep(float /*dt*/) {}
  // Phase 3 of a frame: after the fixed steps, before Update.
  virtual void FrameInput() {}
  // After LateUpdate, before deferred destroys (drawing happens here).
  virtual void FrameEnd() {}
};
