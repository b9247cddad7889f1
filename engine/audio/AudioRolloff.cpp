#include "engine/audio/AudioRolloff.h"

namespace engine {

float EvaluateRolloffCurve(std::span<const Vector2> keys, float x) {
  if (keys.empty()) return 1.0f;
  // The neighbours of x among the keys, found without sorting (curves have a handful of keys).
  const Vector2* below = nullptr;
  const Vector2* above = nullptr;
  for (const Vector2& k : keys) {
    if (k.x <= x && (below == nullptr || k.x > below->x)) below = &k;
    if (k.x >= x && (above == nullptr || k.x < above->x)) above = &k;
  }
  if (below == nullptr) return above->y;
  if (above == nullptr || above->x == below->x) return below->y;
  const float t = (x - below->x) / (above->x - below->x);
  return below->y + (above->y - below->y) * t;
}

}  // namespace engine
