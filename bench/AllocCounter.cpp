/*
 * Counts heap allocations by replacing the global operator new and, once installed, Bullet's
 * allocation hook; both end in malloc. Each path bumps its own counter, so the totals do not
 * overlap, then passes the size to the tracer. Frees leave the counters alone, so callers measure
 * a stretch of code by subtracting two readings.
 */
#include "AllocCounter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> physicsAllocations{0};
std::atomic<bool> tracing{false};
thread_local bool insideTrace = false;  // backtrace() may allocate itself on its first call

bool TraceWanted() {
  static const bool wanted = std::getenv("IRONROAD_ALLOC_TRACE") != nullptr;
  return wanted;
}

// Runs inside an allocation, so it formats into a stack buffer and writes straight to the
// descriptor; insideTrace makes a nested allocation on this thread return early instead of
// recursing.
void Trace(std::size_t size) {
  if (!tracing.load(std::memory_order_relaxed) || insideTrace) return;
  insideTrace = true;
  char line[64];
  const int n = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
  if (n > 0) (void)!::write(STDERR_FILENO, line, static_cast<size_t>(n));
  void* frames[32];
  const int depth = ::backtrace(frames, 32);
  ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  insideTrace = false;
}
void* CountingPhysicsAlloc(size_t size) {
  physicsAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  return std::malloc(size);
}
void PhysicsFree(void* block) { std::free(block); }
}  // namespace

void CountPhysicsAllocations() { btAlignedAllocSetCustom(CountingPhysicsAlloc, PhysicsFree); }
uint64_t PhysicsAllocationCount() { return physicsAllocations.load(std::memory_order_relaxed); }

uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

// The short circuit means the environment is first read when tracing is first asked for.
void TraceAllocations(bool on) { tracing.store(on && TraceWanted(), std::memory_order_relaxed); }

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  // malloc(0) may return null, which would be taken for exhaustion here.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Forwards without counting, so an array allocation adds one, not two.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
