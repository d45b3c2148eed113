#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

class Behaviour;

// The engine's running routines (see Routine.h): started on a behaviour, resumed
// once a frame after every Update when their wait is over, stopped with their
// behaviour or entity. Loops over the routines are safe against routines started
// and stopped by the routines they resume.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; a routine on an inactive entity never
  // runs (logged). The handle is empty when the routine ended at once.
  RoutineHandle Start(Behaviour& owner, Routine::Handle handle);
  // A routine awaiting another: the child starts now as its child. True when the
  // parent must wait for it, false when the child already ended.
  bool StartChild(Routine::Handle parent, Routine::Handle child);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& owner);
  // Ends every routine without resuming it (the engine's teardown).
  void FinishAll();

  // Resumes every routine whose wait is over at this point of the clock; a
  // routine never resumes twice in the frame it suspended in.
  void ResumeReady(uint64_t frameCount, double time, double unscaledTime);

 private:
  struct Slot {
    Routine::Handle handle;
    Behaviour* owner;
    uint32_t id;
  };

  uint32_t Register(Behaviour& owner, Routine::Handle handle);
  static void Resume(Routine::Handle handle);
  size_t IndexOf(uint32_t id) const;
  void Finish(size_t index);
  void Kill(size_t index);

  std::vector<Slot> routines_;
  uint32_t nextId_ = 0;
  int resumingDepth_ = 0;
};
