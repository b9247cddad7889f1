#pragma once
// Shared helpers for the tween tests: stepping an engine by whole frames and comparing vectors.

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenEngine.h"

namespace tween_test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Steps `engine` `frames` times by `seconds` of both scaled and unscaled time.
inline void Frames(engine::TweenEngine& engine, int frames, float seconds = kFrame) {
  for (int i = 0; i < frames; ++i) engine.Step(seconds, seconds);
}

inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Degrees between two rotations.
inline float DegreesBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
  return engine::Quaternion::Angle(a, b);
}

}  // namespace tween_test
