/*
 * Builds one JSON object for a report and appends it to the log file, which is opened for that
 * report and closed again, so no handle is kept between calls. The only state that lasts is the
 * flag that limits write errors to one message.
 */
#include "bridges/publisher/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Orvane::Bridges {
namespace {

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder drops the whole seconds: 1250 ms since the epoch leaves 250, printed as .250.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];  // room for any int in every field, so the compiler can prove nothing is cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

bool failureLogged = false;

}  // namespace

std::filesystem::path AnalyticsLog::FilePath() { return engine::Paths::DataDirectory() / fileName; }

void AnalyticsLog::Append(const std::string& event, const std::string& argumentsJson) {
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  line["event"] = event;
  // Parsed outside the try, so text that is not valid JSON throws to the caller.
  const nlohmann::ordered_json arguments = nlohmann::ordered_json::parse(argumentsJson);
  // The ordered object keeps insertion order, so time and event lead the line.
  for (auto& [key, value] : arguments.items()) line[key] = value;
  const std::filesystem::path file = FilePath();
  try {
    engine::Paths::EnsureDataDirectory();
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line.dump() << '\n';
    // Flushed before the test, because a buffered write shows its failure only here.
    out.flush();
    if (!out) throw std::runtime_error("the write failed");
  } catch (const std::exception& e) {
    if (!failureLogged) engine::Log::Error("Analytics: could not append to " + file.string() + ": " + e.what());
    failureLogged = true;
  }
}

}  // namespace Orvane::Bridges
