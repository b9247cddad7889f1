#pragma once
// engine::Log — the engine's one line-oriented log.
//
// Every line goes to one sink: standard error by default. Tests and tools replace the sink to
// capture or silence output. Logging is for diagnostics only; failures are exceptions.

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Receives one complete line (without the trailing newline).
using LogSink = void (*)(LogLevel level, std::string_view line);

namespace Log {

/// Writes one line at the given level to the current sink.
void Write(LogLevel level, std::string_view line);
inline void Info(std::string_view line) { Write(LogLevel::Info, line); }
inline void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
inline void Error(std::string_view line) { Write(LogLevel::Error, line); }

/// Replaces the sink; nullptr restores the standard-error sink. Returns the previous sink.
LogSink SetSink(LogSink sink);

/// The default sink: "error: <line>" / "warning: <line>" / "<line>" on standard error.
void StandardErrorSink(LogLevel level, std::string_view line);

}  // namespace Log
}  // namespace engine
