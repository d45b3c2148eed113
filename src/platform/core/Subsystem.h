#pragma once

class Engine;

// An engine service stepped by the frame loop (physics, input, drawing). The
// Engine owns its subsystems and calls them at fixed points of each frame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Once, when the engine takes it (Engine::AddSubsystem); it is destroyed
  // with that engine.
  virtual void Attached(Engine& /*engine*/) {}
  // After every behaviour's FixedUpdate of one fixed step.
  virtual void FixedStep(float /*dt*/) {}
  // Phase 3 of a frame: after the fixed steps, before Update.
  virtual void FrameInput() {}
  // After LateUpdate, before deferred destroys (drawing happens here).
  virtual void FrameEnd() {}
};
