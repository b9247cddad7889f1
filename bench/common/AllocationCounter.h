#pragma once
// Counts the heap allocations of a bench or test binary: linking bench_allocation_counter replaces the
// global operator new and delete (every form) with ones that count and use malloc/free.
//
//   const long before = orvane::bench::allocations;
//   ... the measured work ...
//   const long made = orvane::bench::allocations - before;

#include <atomic>

namespace orvane::bench {

/// Allocations made through operator new since the program started.
extern std::atomic<long> allocations;

}  // namespace orvane::bench
