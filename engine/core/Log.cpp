/*
 * Passes each line to one process-wide function pointer, which is never null because SetSink swaps
 * nullptr for the standard-error sink.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine::Log {
namespace {
LogSink currentSink = &StandardErrorSink;
}

void StandardErrorSink(LogLevel level, std::string_view line) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a zero byte, so its length is given as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

void Write(LogLevel level, std::string_view line) { currentSink(level, line); }

LogSink SetSink(LogSink sink) {
  LogSink previous = currentSink;
  currentSink = sink != nullptr ? sink : &StandardErrorSink;
  return previous;
}

}  // namespace engine::Log
