#include "app/LiveHeap.h"

#include <cstddef>
#include <cstdlib>  // the C library's version macros

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ASAN_HEAP 1
#endif
#endif

#if defined(ORVANE_ASAN_HEAP)
// The sanitizer runtime's allocator statistics (declared in <sanitizer/allocator_interface.h>,
// which GCC does not ship; the runtime exports the function either way).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#include <malloc.h>
#define ORVANE_MALLINFO2_HEAP 1
#endif

namespace app {

std::optional<std::size_t> LiveHeapBytes() {
#if defined(ORVANE_ASAN_HEAP)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(ORVANE_MALLINFO2_HEAP)
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return std::nullopt;
#endif
}

}  // namespace app
