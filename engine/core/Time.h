#pragma once
// Frame time of the running world: scaled and unscaled delta and total time, frame count and
// time scale. The host advances it once per frame before any component runs.

#include <cstdint>

namespace engine {

struct Clock {
  float deltaTime = 0.0f;          ///< scaled seconds since the previous frame
  float unscaledDeltaTime = 0.0f;  ///< real seconds since the previous frame
  double time = 0.0;               ///< scaled seconds since start-up
  double unscaledTime = 0.0;       ///< real seconds since start-up
  float timeScale = 1.0f;          ///< multiplier from real to scaled time; 0 pauses scaled time
  std::int64_t frameCount = 0;     ///< frames begun so far; the first frame is frame 1

  /// Starts a new frame that lasted `unscaledSeconds` of real time.
  void Advance(float unscaledSeconds) {
    ++frameCount;
    unscaledDeltaTime = unscaledSeconds;
    deltaTime = unscaledSeconds * timeScale;
    unscaledTime += unscaledSeconds;
    time += deltaTime;
  }
};

/// Read access to the clock of the active world (World::Active()).
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
float timeScale();
void SetTimeScale(float scale);
std::int64_t frameCount();
}  // namespace Time

}  // namespace engine
