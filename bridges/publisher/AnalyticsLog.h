#pragma once
// The desktop's analytics back end: every reporting call appended as one JSON object per line to
// "analytics.jsonl" in the data directory, with at least "time" (UTC, ISO 8601 with
// milliseconds) and "event" (the call), then the call's arguments:
//
//   {"time":"2026-12-26T06:40:01.250Z","event":"levelCompleted","level":3,"score":0}
//
// Each line is written and flushed as it happens, so a crash loses nothing already reported. A
// file that cannot be written is logged once (naming the file) and the reports are dropped; the
// game goes on.

#include <filesystem>
#include <string>


namespace Orvane::Bridges {

class AnalyticsLog {
 public:
  static constexpr const char* fileName = "analytics.jsonl";

  /// The file in use (the data directory's analytics.jsonl).
  static std::filesystem::path FilePath();
  /// Appends {"time", "event", then the members of `arguments` (a JSON object's text)}.
  static void Append(const std::string& event, const std::string& argumentsJson);
};

}  // namespace Orvane::Bridges
