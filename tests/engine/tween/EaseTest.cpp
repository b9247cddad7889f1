/*
 * Checks the easing curves against a table of known values, at both ends of the time range and
 * outside it, and checks that ease names convert back to the same ease. The end and name checks
 * walk the enum by casting 0 to kEaseCount - 1, so the enumerators have to be contiguous from
 * zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EasePoint {
  Ease ease;
  float t;
  float expected;
};

// Reference values worked out by hand from the closed forms.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},         // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},      // 1 - sqrt(3/4)
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InBack, 0.5f, -0.08769750f},     // dips below 0 first
    {Ease::OutBack, 0.5f, 1.08769750f},     // overshoots 1
    {Ease::InOutBack, 0.25f, -0.09968184f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

}  // namespace

TEST(Ease, KnownMidValues) {
  for (const EasePoint& p : kPoints) {
    EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 2e-6f) << EaseName(p.ease) << " at " << p.t;
  }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
    EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
  }
}

TEST(Ease, TimeOutsideTheRangeIsClamped) {
  EXPECT_EQ(EvaluateEase(Ease::OutQuad, 2.0f), 1.0f);
  EXPECT_EQ(EvaluateEase(Ease::OutQuad, -1.0f), 0.0f);
  // OutBack rises above 1 before it settles, so the time has to be clamped, not the result:
  // clamping the result to 1 would break the 1.0877 in the table.
  EXPECT_NEAR(EvaluateEase(Ease::OutBack, 7.0f), 1.0f, 1e-6f);
}

TEST(Ease, NamesParseBackToTheirEase) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // For Linear itself the comparison below proves nothing, as this is already its value; there
    // only the returned true counts.
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(TryParseEase(EaseName(ease), parsed)) << i;
    EXPECT_EQ(parsed, ease);
  }
  EXPECT_EQ(EaseName(Ease::InOutSine), "InOutSine");
  EXPECT_EQ(EaseName(Ease::OutQuart), "OutQuart");

  // Starts as an ease other than the first, so a failed parse that reset its output to Linear
  // would show.
  Ease untouched = Ease::OutQuart;
  EXPECT_FALSE(TryParseEase("outquart", untouched));  // exact names only
  EXPECT_FALSE(TryParseEase("", untouched));
  EXPECT_EQ(untouched, Ease::OutQuart);
}
