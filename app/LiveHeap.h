#pragma once
// app::LiveHeapBytes — the bytes the process holds allocated on the heap right now, as the
// allocator itself counts them: the sanitizer allocator's current figure in a sanitizer build,
// glibc's mallinfo2 (in-use arena bytes plus mmapped blocks) otherwise. Unlike the resident size
// it does not move with the allocator's caches, the sanitizer's quarantine of freed blocks or
// pages not yet returned to the system, so it shows whether a long run keeps more and more.

#include <cstddef>
#include <optional>

namespace app {

/// The live heap in bytes; empty where the allocator offers no such figure.
std::optional<std::size_t> LiveHeapBytes();

}  // namespace app
