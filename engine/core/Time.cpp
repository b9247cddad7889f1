/*
 * Forwards each call to the clock of whichever world is active at that moment, narrowing the
 * double totals to float.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine::Time {

float deltaTime() { return World::Active().clock().deltaTime; }
float unscaledDeltaTime() { return World::Active().clock().unscaledDeltaTime; }
float time() { return static_cast<float>(World::Active().clock().time); }
float unscaledTime() { return static_cast<float>(World::Active().clock().unscaledTime); }
float timeScale() { return World::Active().clock().timeScale; }
// A negative scale is stored as 0, so it pauses scaled time instead of reversing it.
void SetTimeScale(float scale) { World::Active().clock().timeScale = scale < 0.0f ? 0.0f : scale; }
std::int64_t frameCount() { return World::Active().clock().frameCount; }

}  // namespace engine::Time
