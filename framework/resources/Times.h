#pragma once
// Orvane::Times — wall-clock times as whole units since 1970 of the device's local clock,
// elapsed-time tests and remaining-time breakdowns for countdowns, and a two-digit formatter.
//
// "Now" is the local wall-clock time measured from 1970-01-01 00:00:00 of that same local clock
// (no time-zone conversion). Divisions truncate toward zero. The "left" operations compute in
// 32-bit integers with `time` taken modulo 2^32, each reading the clock afresh.

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane {

class Times {
 public:
  static constexpr float targetTimeScale = 1.0f;
  static constexpr float targetFixedDeltaTime = 0.016666668f;

  static std::int64_t NowMilliseconds();
  /// Whole seconds, truncated to 32 bits.
  static std::int32_t NowSeconds();
  static std::int32_t NowMinutes();
  static std::int32_t NowHours();
  static std::int32_t NowDays();

  static constexpr std::int32_t Milliseconds(std::int32_t count) { return count; }
  static constexpr std::int32_t Seconds(std::int32_t count) { return count; }
  static constexpr std::int32_t Minutes(std::int32_t count) { return count * 60; }
  static constexpr std::int32_t Hours(std::int32_t count) { return count * 3600; }
  static constexpr std::int32_t Days(std::int32_t count) { return count * 86400; }

  static bool IsMillisecondsElapsedSince(std::int64_t time, std::int32_t count);
  static bool IsSecondsElapsedSince(std::int64_t time, std::int32_t count);
  static bool IsMinutesElapsedSince(std::int64_t time, std::int32_t count);
  static bool IsDaysElapsedSince(std::int64_t time, std::int32_t count);
  /// The same tests against a time in seconds stored under the key `index` (0 when absent).
  static bool IsSecondsElapsedSince(std::string_view index, std::int32_t count);
  static bool IsMinutesElapsedSince(std::string_view index, std::int32_t count);
  static bool IsHoursElapsedSince(std::string_view index, std::int32_t count);
  static bool IsDaysElapsedSince(std::string_view index, std::int32_t count);

  /// (time - now in seconds) / 3600.
  static std::int32_t HoursLeft(std::int64_t time);
  /// The minutes within the hour that remain until `time`.
  static std::int32_t MinutesLeft(std::int64_t time);
  /// The seconds within the minute that remain until `time`.
  static std::int32_t SecondsLeft(std::int64_t time);
  /// `value` as decimal text when greater than 9, else "0" followed by it ("07", "0-3").
  static std::string Decorate(std::int32_t value);

  /// The same breakdowns for a given "now" (what the operations above use with the clock).
  static std::int32_t HoursLeft(std::int64_t time, std::int32_t nowSeconds);
  static std::int32_t MinutesLeft(std::int64_t time, std::int32_t nowSeconds);
  static std::int32_t SecondsLeft(std::int64_t time, std::int32_t nowSeconds);
};

}  // namespace Orvane
