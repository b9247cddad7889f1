/*
 * Derives each unit of "now" from one local-clock millisecond count, and builds the elapsed tests
 * and countdown parts on it. The tests subtract a start time from now and compare the result with
 * the count scaled to the same unit. The countdown parts take hours, then minutes, then seconds
 * out of one remainder. Times passed in or stored must come from this same local clock, as a UTC
 * timestamp would be off by the zone offset.
 */
#include "framework/resources/Times.h"

#include <chrono>
#include <ctime>

#include "framework/resources/StorageManager.h"

namespace Orvane {
namespace {

// 32-bit two's-complement arithmetic, as the countdown helpers are defined.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// An absent key reads as 0, the start of 1970, so a test on it passes unless the count spans all
// the time since then.
std::int64_t StoredSeconds(std::string_view key) { return Managers::StorageManager::GetInt(key, 0); }

}  // namespace

std::int64_t Times::NowMilliseconds() {
  using namespace std::chrono;
  // One clock reading supplies both the count and the offset, so the two cannot fall on different
  // sides of a daylight-saving change.
  const auto utc = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(utc);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Local wall-clock time read as if it were UTC: the offset of the local clock is added.
  const auto sinceEpoch = duration_cast<milliseconds>(utc.time_since_epoch()).count();
  // At UTC+2 tm_gmtoff is 7200 seconds, so 7200000 milliseconds are added.
  return sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

std::int32_t Times::NowSeconds() { return Wrap(NowMilliseconds() / 1000); }
std::int32_t Times::NowMinutes() { return Wrap(NowMilliseconds() / 60000); }
std::int32_t Times::NowHours() { return Wrap(NowMilliseconds() / 3600000); }
std::int32_t Times::NowDays() { return Wrap(NowMilliseconds() / 86400000); }

// Here `time` is in milliseconds; the minute and day tests below take seconds.
bool Times::IsMillisecondsElapsedSince(std::int64_t time, std::int32_t count) { return NowMilliseconds() - time >= count; }
bool Times::IsSecondsElapsedSince(std::int64_t time, std::int32_t count) { return NowSeconds() - time >= count; }
bool Times::IsMinutesElapsedSince(std::int64_t time, std::int32_t count) {
  return NowSeconds() - time >= static_cast<std::int64_t>(count) * 60;
}
bool Times::IsDaysElapsedSince(std::int64_t time, std::int32_t count) {
  // Widened before multiplying: from 24856 days on, the product no longer fits in 32 bits.
  return NowSeconds() - time >= static_cast<std::int64_t>(count) * 86400;
}

bool Times::IsSecondsElapsedSince(std::string_view index, std::int32_t count) {
  return NowSeconds() - StoredSeconds(index) >= count;
}
bool Times::IsMinutesElapsedSince(std::string_view index, std::int32_t count) {
  return NowSeconds() - StoredSeconds(index) >= static_cast<std::int64_t>(count) * 60;
}
bool Times::IsHoursElapsedSince(std::string_view index, std::int32_t count) {
  return NowSeconds() - StoredSeconds(index) >= static_cast<std::int64_t>(count) * 3600;
}
bool Times::IsDaysElapsedSince(std::string_view index, std::int32_t count) {
  return NowSeconds() - StoredSeconds(index) >= static_cast<std::int64_t>(count) * 86400;
}

// With 7385 seconds left the parts are 2 hours, (7385 - 7200) / 60 = 3 minutes and 7385 - 7200 -
// 180 = 5 seconds. Once `time` has passed by 65 seconds they are 0, -1 and -5.
std::int32_t Times::HoursLeft(std::int64_t time, std::int32_t now) { return Wrap(Wrap(time) - static_cast<std::int64_t>(now)) / 3600; }
std::int32_t Times::MinutesLeft(std::int64_t time, std::int32_t now) {
  const std::int32_t left = Wrap(Wrap(time) - static_cast<std::int64_t>(now));
  return Wrap(left - static_cast<std::int64_t>(3600) * HoursLeft(time, now)) / 60;
}
std::int32_t Times::SecondsLeft(std::int64_t time, std::int32_t now) {
  const std::int32_t left = Wrap(Wrap(time) - static_cast<std::int64_t>(now));
  return Wrap(left - static_cast<std::int64_t>(3600) * HoursLeft(time, now) -
              static_cast<std::int64_t>(60) * MinutesLeft(time, now));
}

// Separate calls may straddle a tick; pass one `now` to the overloads above when the parts must
// agree.
std::int32_t Times::HoursLeft(std::int64_t time) { return HoursLeft(time, NowSeconds()); }
std::int32_t Times::MinutesLeft(std::int64_t time) { return MinutesLeft(time, NowSeconds()); }
std::int32_t Times::SecondsLeft(std::int64_t time) { return SecondsLeft(time, NowSeconds()); }

std::string Times::Decorate(std::int32_t value) { return value > 9 ? std::to_string(value) : "0" + std::to_string(value); }

}  // namespace Orvane
