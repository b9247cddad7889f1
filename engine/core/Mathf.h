#pragma once
// Scalar helpers in the engine's units: metres, seconds and degrees.

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

/// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// a + (b - a) * t without clamping.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

/// value wrapped into [0, length).
inline float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0.0f, length); }
/// value bounced back and forth between 0 and length.
inline float PingPong(float value, float length) {
  value = Repeat(value, length * 2.0f);
  return length - std::fabs(value - length);
}
/// Shortest signed difference from current to target in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
/// Interpolates angles in degrees along the shortest way round; t clamped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
/// Moves current towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Hermite interpolation between from and to, t clamped.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}
/// Equality within a small tolerance scaled to the magnitude of the operands.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

}  // namespace engine::Mathf
