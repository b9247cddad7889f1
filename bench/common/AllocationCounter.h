#pragma once
// Counts the heap allocations of a bench or test binary: linking bench_allocation_counter replaces the
// global operator new and delete (every form) with ones that count and use malloc/free.
//
//   const long before = orvane::bench::allocations;
//   ... the measured work ...
//   const long made = orvane::bench::allocations - before;

#include <atomic>
#include <cstddef>

namespace orvane::bench {

/// Allocations made through operator new since the program started.
extern std::atomic<long> allocations;

/// When set, called after each counted allocation with its size, so a bench can say where an
/// allocation it did not expect comes from (a backtrace, say). Allocations the hook itself makes
/// are counted but do not call it again.
extern std::atomic<void (*)(std::size_t)> allocationHook;

}  // namespace orvane::bench
