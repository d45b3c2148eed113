/*
 * Owns the coroutine frames of started routines in a list of slots and steps them. Start and
 * StartChild register a routine and run it to its first wait; ResumeReady later resumes those
 * whose wait is over, and Finish destroys a registered frame. Finishing only empties the slot, so
 * indices hold while routines start and stop one another, and the outermost ResumeReady drops the
 * empty slots at its end.
 */
#include "platform/core/RoutineScheduler.h"

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

RoutineScheduler::RoutineScheduler() { routines_.reserve(256); }

RoutineScheduler::~RoutineScheduler() { FinishAll(); }

uint32_t RoutineScheduler::Register(Behaviour& owner, Routine::Handle handle) {
  uint32_t id = ++nextId_;
  // After 4294967295 the increment wraps to 0, so the next id is 1.
  if (id == 0) id = ++nextId_;  // 0 means "none"
  handle.promise().owner = &owner;
  handle.promise().id = id;
  routines_.push_back({handle, &owner, id});
  return id;
}

void RoutineScheduler::Resume(Routine::Handle handle) {
  auto& p = handle.promise();
  // While this is set, Kill only marks the routine, because a frame that is still executing must
  // not be destroyed.
  p.running = true;
  p.wait = Routine::promise_type::Wait::Ready;
  handle.resume();
  p.running = false;
}

size_t RoutineScheduler::IndexOf(uint32_t id) const {
  // Searched from the newest, since Start and StartChild ask for a routine added recently; an
  // unknown id gives the size, which Finish and Kill ignore.
  for (size_t i = routines_.size(); i-- > 0;)
    if (routines_[i].id == id && routines_[i].handle) return i;
  return routines_.size();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine::Handle handle) {
  if (!owner.alive() || !owner.entity().activeInHierarchy()) {
    // Like a routine on an inactive entity elsewhere: it never runs.
    Log::Warning("A routine cannot start on the inactive entity " + owner.entity().name());
    handle.destroy();
    return {};
  }
  uint32_t id = Register(owner, handle);
  Resume(handle);
  if (handle.done() || handle.promise().killed) {
    Finish(IndexOf(id));
    return {};
  }
  return {id};
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
  child.promise().parent = parent;
  uint32_t id = Register(*parent.promise().owner, child);
  Resume(child);
  if (child.done() || child.promise().killed) {
    Finish(IndexOf(id));
    return false;
  }
  parent.promise().wait = Routine::promise_type::Wait::Child;
  return true;
}

void RoutineScheduler::Finish(size_t index) {
  if (index >= routines_.size() || !routines_[index].handle) return;
  Routine::Handle h = routines_[index].handle;
  // Emptied before destroy(): destructors of the frame's locals may call back into the scheduler
  // and must not find this routine again.
  routines_[index].handle = nullptr;
  Routine::Handle parent = h.promise().parent;
  // Children of this routine carry on alone.
  for (auto& slot : routines_)
    if (slot.handle && slot.handle.promise().parent == h) slot.handle.promise().parent = nullptr;
  h.destroy();
  // The parent's slot comes before the child's, so when the child ends during a ResumeReady pass
  // the parent resumes on the next one.
  if (parent) parent.promise().wait = Routine::promise_type::Wait::Ready;
}

void RoutineScheduler::FinishAll() {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].handle) Finish(i);
}

void RoutineScheduler::Kill(size_t index) {
  if (index >= routines_.size() || !routines_[index].handle) return;
  auto& p = routines_[index].handle.promise();
  if (p.running)
    p.killed = true;  // it is on the stack: finish it when it next suspends
  else
    Finish(index);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle) Kill(IndexOf(handle.id));
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].handle && routines_[i].owner == &owner) Kill(i);
}

void RoutineScheduler::ResumeReady(uint64_t frameCount, double time, double unscaledTime) {
  using Wait = Routine::promise_type::Wait;
  auto ready = [&](const Routine::promise_type& p) {
    if (p.wait == Wait::Ready) return true;
    // A wait begun in frame 10 is first tested in frame 11, even for WaitSeconds{0}.
    if (frameCount <= p.suspendedFrame) return false;  // never twice in one frame
    switch (p.wait) {
      case Wait::NextFrame: return true;
      case Wait::GameTime: return time >= p.until;
      case Wait::RealTime: return unscaledTime >= p.until;
      case Wait::Until: return !p.predicate || p.predicate();
      case Wait::Child: return false;
      case Wait::Ready: return true;
    }
    return false;
  };
  ++resumingDepth_;
  // Routines started during the pass land beyond this count and are first considered in the next
  // one.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    auto& p = h.promise();
    if (p.killed) {
      Finish(i);
      continue;
    }
    if (!ready(p)) continue;
    Resume(h);
    if (h.done() || p.killed) Finish(i);
  }
  // Erasing in a nested pass would shift slots under the outer loop's index.
  if (--resumingDepth_ == 0) std::erase_if(routines_, [](const Slot& s) { return !s.handle; });
}
