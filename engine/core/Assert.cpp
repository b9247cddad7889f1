#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertionFailed(const char* file, int line, const char* condition) noexcept {
  // Straight to standard error, past the log's sink: a test may have replaced that.
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail
