#pragma once

#include <cstdint>

// Heap allocations made by this process so far (the benchmark program replaces
// the global operator new to count them).
uint64_t AllocationCount();

// The physics library allocates through its own hook, not operator new: after
// CountPhysicsAllocations() those are counted here (and traced like the others).
void CountPhysicsAllocations();
uint64_t PhysicsAllocationCount();

// To find where they come from: while tracing is on and the environment holds
// IRONROAD_ALLOC_TRACE (read once), every allocation prints its call stack to
// standard error as "binary(+offset)" lines, which addr2line -f -C -e turns
// into functions and lines. Off by default; costs nothing without the variable.
void TraceAllocations(bool on);
