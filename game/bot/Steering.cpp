#include "game/bot/Steering.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Orvane::Application::Bot {

namespace {
constexpr int kCandidates = 29;
}  // namespace

float ChooseOffset(const SteeringInput& input, std::span<const TrackThing> window, const SteeringSettings& s) {
  float cost[kCandidates];
  float offsets[kCandidates];
  for (int k = 0; k < kCandidates; ++k) {
    offsets[k] = -s.trackHalfWidth + 2.0f * s.trackHalfWidth * static_cast<float>(k) / static_cast<float>(kCandidates - 1);
    cost[k] = s.moveCost * std::fabs(offsets[k] - input.targetOffset);
  }
  for (const TrackThing& t : window) {
    if (t.object != nullptr && !t.object->activeInHierarchy()) continue;
    const float ahead = t.distance - input.playerDistance;
    if (ahead < -s.lookBehind || ahead > s.lookAhead) continue;
    float weight = 0.0f;
    switch (t.kind) {
      case ThingKind::Item: weight = t.colorType == input.colorType ? -s.good : s.bad; break;
      case ThingKind::Gate: weight = t.colorType == input.colorType ? 0.0f : s.otherGate; break;
      case ThingKind::Obstacle: weight = s.obstacle; break;
      case ThingKind::LoseZone: weight = s.lose; break;
      case ThingKind::Springboard:
        // The way over a lose zone just after it: take it. Otherwise it is only a hop.
        for (const TrackThing& after : window) {
          if (after.kind == ThingKind::LoseZone && after.distance > t.distance &&
              after.distance - t.distance < s.springboardReach) {
            weight = -s.springboard;
            break;
          }
        }
        break;
    }
    if (weight == 0.0f) continue;
    weight /= 1.0f + std::fmax(ahead, 0.0f) / s.nearWeightDistance;
    const float reach = t.halfWidth + s.bodyRadius;
    for (int k = 0; k < kCandidates; ++k) {
      const float across = std::fabs(offsets[k] - t.offset);
      const float gap = across - reach;
      if (gap <= 0.0f) {
        // Something to eat pulls towards its middle; something to avoid is avoided whole.
        const float r = across / reach;
        cost[k] += weight < 0.0f ? weight * (1.0f - 0.5f * r * r) : weight;
      } else if (gap < s.margin) {
        const float f = 1.0f - gap / s.margin;
        cost[k] += weight * f * f;
      }
    }
  }
  int best = 0;
  for (int k = 1; k < kCandidates; ++k) {
    if (cost[k] < cost[best]) best = k;
  }
  return offsets[best];
}

}  // namespace Orvane::Application::Bot
