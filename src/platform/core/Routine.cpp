#include "platform/core/Routine.h"

#include <array>
#include <cstdio>
#include <exception>
#include <new>

#include "platform/core/Engine.h"

namespace {

// Free lists of coroutine frames in 64-byte size classes up to 2 KiB. Frames
// are recycled while their thread runs; larger frames use the heap directly.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
  FreeFrame* next;
};

// One set of lists per thread: an engine makes and ends its routines on its
// own thread, and engines on other threads recycle frames of their own.
thread_local std::array<FreeFrame*, kClasses> freeLists{};
// Set once this thread's lists have gone back to the heap at its end; a frame
// ended after that goes straight to the heap.
thread_local bool listsReleased = false;

// Gives a thread's kept frames back to the heap when the thread ends.
struct ReleaseAtThreadEnd {
  ReleaseAtThreadEnd() = default;
  ReleaseAtThreadEnd(const ReleaseAtThreadEnd&) = delete;
  ReleaseAtThreadEnd& operator=(const ReleaseAtThreadEnd&) = delete;
  ~ReleaseAtThreadEnd() {
    for (FreeFrame*& head : freeLists)
      while (head != nullptr) {
        FreeFrame* f = head;
        head = f->next;
        ::operator delete(f);
      }
    listsReleased = true;
  }
};

std::array<FreeFrame*, kClasses>& ThreadFreeLists() {
  thread_local ReleaseAtThreadEnd release;
  return freeLists;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  FreeFrame*& head = ThreadFreeLists()[c];
  if (head != nullptr) {
    FreeFrame* f = head;
    head = f->next;
    return f;
  }
  return ::operator new((c + 1) * kGranule);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  std::size_t c = ClassOf(size);
  if (c >= kClasses || listsReleased) {
    ::operator delete(p);
    return;
  }
  auto* f = static_cast<FreeFrame*>(p);
  FreeFrame*& head = ThreadFreeLists()[c];
  f->next = head;
  head = f;
}

void Routine::promise_type::unhandled_exception() noexcept {
  std::fputs("ironroad: an exception escaped a routine; routines must handle their own failures\n", stderr);
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {

// The engine of the behaviour that owns the routine (every running routine has one).
Engine& EngineOf(Routine::Handle h) { return h.promise().owner->entity().engine(); }

void Suspend(Routine::Handle h, Routine::promise_type::Wait wait, double until) {
  auto& p = h.promise();
  p.wait = wait;
  p.until = until;
  p.suspendedFrame = EngineOf(h).clock().frameCount;
}

}  // namespace

bool Routine::await_suspend(Handle awaiting) {
  // False: the child ended at once, carry on without suspending.
  return EngineOf(awaiting).routines().StartChild(awaiting, Release());
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  Suspend(h, Routine::promise_type::Wait::NextFrame, 0.0);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  Suspend(h, Routine::promise_type::Wait::GameTime, EngineOf(h).clock().time + seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
  Suspend(h, Routine::promise_type::Wait::RealTime, EngineOf(h).clock().unscaledTime + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  Suspend(h, Routine::promise_type::Wait::Until, 0.0);
  h.promise().predicate = std::move(predicate);
}
