/*
 * Checks time arithmetic: splitting a countdown into hours, minutes and seconds, padding numbers
 * for display, and testing whether a span has passed. The countdown tests pass in their own value
 * for now, so their results do not depend on the clock. The others read the real clock and allow
 * for its movement with tolerances or wide margins. Spans can be measured from a raw timestamp or
 * from one kept in the store under a key, which is why the last test needs a TempDataDir.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "TempDataDir.h"
#include "framework/resources/StorageManager.h"
#include "framework/resources/Times.h"

using Orvane::Times;

TEST(Times, CountdownBreakdowns) {
  struct Case {
    std::int64_t secondsAhead;
    std::int32_t hours, minutes, seconds;
  };
  // 3725 is 1 * 3600 + 2 * 60 + 5. Negative spans are cut towards zero, so -3725 gives -1, -2 and
  // -5, and -59 has no hours or minutes at all.
  const Case cases[] = {
      {3725, 1, 2, 5},
      {-59, 0, 0, -59},
      {59, 0, 0, 59},
      {3600, 1, 0, 0},
      {-3725, -1, -2, -5},
  };
  const std::int32_t now = 1'700'000'000;
  for (const Case& c : cases) {
    const std::int64_t target = now + c.secondsAhead;
    EXPECT_EQ(Times::HoursLeft(target, now), c.hours) << c.secondsAhead;
    EXPECT_EQ(Times::MinutesLeft(target, now), c.minutes) << c.secondsAhead;
    EXPECT_EQ(Times::SecondsLeft(target, now), c.seconds) << c.secondsAhead;
  }
}

TEST(Times, TargetsAreTakenModulo32Bits) {
  const std::int32_t now = 100;
  // The multiple of 2^32 disappears in 32 bits: 4294971121 becomes 3825, and 3825 - 100 is again
  // 3725.
  const std::int64_t target = (std::int64_t{1} << 32) + 100 + 3725;  // wraps onto now + 3725
  EXPECT_EQ(Times::HoursLeft(target, now), 1);
  EXPECT_EQ(Times::MinutesLeft(target, now), 2);
  EXPECT_EQ(Times::SecondsLeft(target, now), 5);
}

TEST(Times, DecoratePadsToTwoDigits) {
  // The zero goes in front of the whole text, so -3 becomes 0-3, and 123 is left uncut.
  const std::pair<int, const char*> cases[] = {{7, "07"}, {10, "10"}, {0, "00"}, {-3, "0-3"}, {123, "123"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Times::Decorate(value), text);
}

TEST(Times, NowFollowsTheLocalClockAndUnitsAgree) {
  const std::int64_t ms = Times::NowMilliseconds();
  const auto utcSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Within a day of UTC (the local offset), and units consistent with each other.
  EXPECT_LT(std::llabs(ms / 1000 - utcSeconds), 15 * 3600 + 5);
  // The tolerance of one minute covers the dropped fraction and a clock that ticks between the two
  // calls.
  EXPECT_NEAR(static_cast<double>(Times::NowMinutes()), static_cast<double>(Times::NowSeconds()) / 60.0, 1.0);
  EXPECT_EQ(Times::Hours(2), 7200);
  EXPECT_EQ(Times::Days(1), 86400);
}

TEST(Times, ElapsedTests) {
  TempDataDir data;
  EXPECT_TRUE(Times::IsSecondsElapsedSince("never.stored", 10));  // origin 0 is long past
  Orvane::Managers::StorageManager::SetInt("last.visit", Times::NowSeconds());
  EXPECT_FALSE(Times::IsSecondsElapsedSince("last.visit", 60));
  EXPECT_FALSE(Times::IsHoursElapsedSince("last.visit", 1));
  // A start 25 ms back already exceeds 20, however long the call takes.
  EXPECT_TRUE(Times::IsMillisecondsElapsedSince(Times::NowMilliseconds() - 25, 20));
  EXPECT_FALSE(Times::IsMillisecondsElapsedSince(Times::NowMilliseconds(), 20));
  // The typed zero selects a timestamp; a key would be text.
  EXPECT_TRUE(Times::IsDaysElapsedSince(std::int64_t{0}, 1));
}
