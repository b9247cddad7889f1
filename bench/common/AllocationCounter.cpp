/*
 * The operator new forms replaced here pass through Count, which raises one tally shared by all
 * threads and may call the hook, then take memory from malloc or aligned_alloc. The deletes leave
 * the tally alone, so the difference of two readings is the number of allocations made in between,
 * on whatever thread, and not the memory still held.
 */
#include "bench/common/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace orvane::bench {
std::atomic<long> allocations{0};
std::atomic<void (*)(std::size_t)> allocationHook{nullptr};
}  // namespace orvane::bench

namespace {

// Per thread, so a hook running on one thread does not silence it for allocations on another.
thread_local bool inHook = false;

// Runs before the memory is requested, so a request that then fails is counted too. Relaxed order
// is enough for a tally that publishes no other data.
void Count(std::size_t size) {
  orvane::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (auto* hook = orvane::bench::allocationHook.load(std::memory_order_relaxed); hook != nullptr && !inHook) {
    inHook = true;
    hook(size);
    inHook = false;
  }
}

void* Allocate(std::size_t size) {
  Count(size);
  // malloc(0) may return null, which would be taken for exhaustion and throw; asking for one byte
  // avoids that.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
  // alignment 32 become (40 + 31) / 32 * 32 = 64.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

// The replacements pair malloc with free on purpose; GCC's check cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Reports failure by returning null, so it cannot share Allocate, which throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count(size);
  return std::malloc(size == 0 ? 1 : size);
}
// Forwards to the single-object form, which does the counting, so an array is counted once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Memory from aligned_alloc is released by plain free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
