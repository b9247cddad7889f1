#include "game/bot/Steering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Orvane::Application::Bot {

namespace {

constexpr int kCandidates = 29;

// The cost of something to avoid `gap` beyond touching it: whole when touching, fading over the
// margin.
float AvoidCost(float weight, float gap, const SteeringSettings& s) {
  if (gap <= 0.0f) return weight;
  if (gap >= s.margin) return 0.0f;
  const float f = 1.0f - gap / s.margin;
  return weight * f * f;
}

// A moving obstacle: for each candidate, the runner's way past it (at its speed, drifting from
// where it is towards the candidate as fast as it can move sideways) against where the obstacle
// will be at each moment of it. The closest the two come decides.
void AvoidPassage(const SteeringInput& in, const TrackThing& t, float weight, const float* offsets, float* cost,
                  const SteeringSettings& s) {
  float clearance[kCandidates];
  for (float& c : clearance) c = 1e9f;
  const float reach = std::fabs(t.footprint.along) + t.footprint.Reach() + s.bodyRadius + s.margin;
  for (float along = -reach; along <= reach; along += s.passageStep) {
    const float ahead = t.distance + along - in.playerDistance;
    if (ahead < -s.lookBehind) continue;
    const float seconds = std::fmax(ahead, 0.0f) / in.speed;
    const Footprint::Gauge there = t.motion.At(t.footprint, seconds).MakeGauge();
    const float drift = s.lateralSpeed * seconds;
    for (int k = 0; k < kCandidates; ++k) {
      const float across = in.playerOffset + std::clamp(offsets[k] - in.playerOffset, -drift, drift);
      clearance[k] = std::fmin(clearance[k], there.Clearance(across, along));
    }
  }
  for (int k = 0; k < kCandidates; ++k) cost[k] += AvoidCost(weight, clearance[k] - s.bodyRadius, s);
}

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
    // From the player to the thing's near end (0 while beside it) and to its far end.
    const float toFarEnd = t.distance + t.halfLength - input.playerDistance;
    const float ahead = std::fmax(t.distance - t.halfLength - input.playerDistance, 0.0f);
    if (toFarEnd < -s.lookBehind || ahead > s.lookAhead) continue;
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
              after.distance - after.halfLength - t.distance < s.springboardReach) {
            weight = -s.springboard;
            break;
          }
        }
        break;
    }
    if (weight == 0.0f) continue;
    weight /= 1.0f + ahead / s.nearWeightDistance;
    if (t.motion.mover != nullptr && input.speed > 0.0f) {
      AvoidPassage(input, t, weight, offsets, cost, s);
      continue;
    }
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
