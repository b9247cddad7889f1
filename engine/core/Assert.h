#pragma once
// ORVANE_ASSERT(condition) — checks an internal invariant: something only a bug in our own code
// can break (a record slot out of range, a handle to a freed slot), never what content or a
// caller may get wrong; those are exceptions with a message.
//
// Built with ORVANE_ASSERTIONS=1 (the asan and debug presets), a failed condition prints
//   <file>:<line>: assertion failed: <condition>
// on standard error and aborts. Otherwise the condition is not evaluated and costs nothing, but
// it still compiles, so a check cannot rot in the builds that leave it out.

namespace engine::detail {

/// Prints the failed assertion and aborts.
[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition) noexcept;

}  // namespace engine::detail

#if defined(ORVANE_ASSERTIONS) && ORVANE_ASSERTIONS
#define ORVANE_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::engine::detail::AssertionFailed(__FILE__, __LINE__, #condition))
#else
#define ORVANE_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
