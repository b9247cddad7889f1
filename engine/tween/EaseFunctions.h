/*
 * Maps an ease and a time to a progress value, with no state kept between calls. Evaluate picks
 * the formula; the power eases go through Pow, and the bounce eases all reshape OutBounce. Each
 * Out form is its In form turned round, 1 - in(1 - t), and each InOut form joins a half-size In
 * shape to a half-size Out shape at t = 0.5.
 */
#pragma once
// The ease curves themselves, inline so that the tween step loop evaluates them without a call.
// Formulas after Robert Penner's easing equations; t is already clamped to [0, 1].

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine::ease_detail {

inline constexpr float kPi = 3.14159265358979323846f;
// With this value InBack dips to about -0.1 near t = 0.42, and OutBack peaks at about 1.1.
inline constexpr float kBack = 1.70158f;
// InOutBack halves its curve, so it needs this larger constant to overshoot by about 0.1 as well.
inline constexpr float kBackInOut = kBack * 1.525f;
inline constexpr float kElastic = 2.0f * kPi / 3.0f;
inline constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four parabolas that meet at height 1. This works because n equals d * d: the first arc ends at t
// = 1 / d with n / (d * d) = 1, and the second starts 0.5 / d from its centre with 0.25 + 0.75 =
// 1. Changing n, d or one offset alone makes the curve jump.
inline float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

inline float Pow(float base, int exponent) {
  float r = 1.0f;
  for (int i = 0; i < exponent; ++i) r *= base;
  return r;
}

/// In, out and in-out forms of t^exponent.
inline float InPower(float t, int e) { return Pow(t, e); }
inline float OutPower(float t, int e) { return 1.0f - Pow(1.0f - t, e); }
// The factor 2^(e - 1) brings the first half to 0.5 at the middle: for e = 3, 4 * 0.125 = 0.5, and
// the second half starts there with 1 - 1 * 0.5.
inline float InOutPower(float t, int e) {
  return t < 0.5f ? Pow(2.0f, e - 1) * Pow(t, e) : 1.0f - Pow(-2.0f * t + 2.0f, e) * 0.5f;
}

// Always inlined: the step loop evaluates one ease per tween, and a call costs more than most eases.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    // The exponential alone would give 2^-10, about 0.001, at t = 0, so that end is set exactly;
    // OutExpo does the same at t = 1.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // Both halves give 0.5 at the middle, where the angle is -1.125 * kElasticInOut, a quarter
      // turn back, and the sine is -1.
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f
                      : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // Reached only by a value outside the enumeration, which then acts as Linear.
  return t;
}

}  // namespace engine::ease_detail
