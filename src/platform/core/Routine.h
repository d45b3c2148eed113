#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

class Behaviour;

// A routine: a coroutine that a behaviour starts and the frame loop resumes.
// It runs at once up to its first co_await, then resumes after the Update phase
// of the frame whose condition holds:
//   co_await NextFrame{};            the next frame
//   co_await WaitSeconds{s};         s seconds of game time (stalls at time scale 0)
//   co_await WaitRealtime{s};        s seconds of unscaled time
//   co_await WaitUntil{predicate};   the first frame the predicate is true
//   co_await OtherRoutine();         until that routine (started as a child) ends
// A routine stops when its behaviour is destroyed, its entity is deactivated, or
// StopRoutine / StopAllRoutines is called. Exceptions must not leave a routine.
class Routine {
 public:
  struct promise_type {
    enum class Wait : uint8_t { Ready, NextFrame, GameTime, RealTime, Until, Child };
    Wait wait = Wait::Ready;
    double until = 0.0;
    uint64_t suspendedFrame = 0;
    std::function<bool()> predicate;
    Behaviour* owner = nullptr;
    std::coroutine_handle<promise_type> parent;
    uint32_t id = 0;
    bool running = false;
    bool killed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    // Coroutine frames come from a size-bucketed free list, so starting routines
    // during a run does not reach the heap once the buckets are warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();  // a routine never started is destroyed unrun

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

  // Awaiting a routine starts it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Identifies a started routine for StopRoutine; 0 is "none".
struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
