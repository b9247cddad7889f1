#pragma once
// The path of a shake: a zig-zag through random waypoints that starts and ends at zero offset.
// Waypoints are derived from a seed and their number alone, so the offset at any time can be
// computed without storage and a rewound or yoyo-played shake retraces the same path.

#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine {

struct ShakeParams {
  Vector3 strength;           ///< largest offset on each axis
  float randomness = 90.0f;   ///< degrees each waypoint's direction may stray from the opposite of the last
  std::uint32_t seed = 0;     ///< picks the waypoints
  std::int32_t segments = 2;  ///< straight stretches between waypoints (>= 2)
  bool fade = true;           ///< waypoints shrink linearly towards the end
};

/// The offset at normalised time t in [0, 1]; zero at 0 and at 1, and within `strength` on each
/// axis throughout.
Vector3 ShakeOffset(const ShakeParams& params, float t);

}  // namespace engine
