#include "game/bot/TrackPlan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"

namespace Orvane::Application::Bot {

void TrackPlan::Reset(std::vector<TrackThing> things) {
  things_ = std::move(things);
  std::stable_sort(things_.begin(), things_.end(),
                   [](const TrackThing& a, const TrackThing& b) { return a.distance < b.distance; });
  cursor_ = 0;
  lastFrom_ = 0.0f;
  reach_ = 0.0f;
  for (const TrackThing& t : things_) {
    // A moving thing may turn (a spinning bar): its length along the track may become its width.
    reach_ = std::max(reach_, t.moving ? std::hypot(t.halfLength, t.halfWidth) : t.halfLength);
  }
}

void MeasureAcross(TrackThing& t) {
  if (t.object == nullptr) return;
  const engine::Matrix4x4 toWorld = t.object->transform().localToWorldMatrix();
  float lo = 0.0f, hi = 0.0f, back = 0.0f, front = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 local = t.boxCenter + engine::Vector3((corner & 1) ? t.boxHalfSize.x : -t.boxHalfSize.x,
                                                                (corner & 2) ? t.boxHalfSize.y : -t.boxHalfSize.y,
                                                                (corner & 4) ? t.boxHalfSize.z : -t.boxHalfSize.z);
    const engine::Vector3 fromTrack = toWorld.MultiplyPoint3x4(local) - t.trackPoint;
    const float across = engine::Vector3::Dot(fromTrack, t.side);
    const float along = engine::Vector3::Dot(fromTrack, t.forward);
    lo = corner == 0 ? across : std::min(lo, across);
    hi = corner == 0 ? across : std::max(hi, across);
    back = corner == 0 ? along : std::min(back, along);
    front = corner == 0 ? along : std::max(front, along);
  }
  const engine::Vector3 centre = toWorld.MultiplyPoint3x4(t.boxCenter) - t.trackPoint;
  const engine::Vector3 axis = toWorld.MultiplyVector({t.boxHalfSize.x, 0.0f, 0.0f});
  const engine::Vector3 other = toWorld.MultiplyVector({0.0f, 0.0f, t.boxHalfSize.z});
  t.footprint = {engine::Vector3::Dot(centre, t.side),  engine::Vector3::Dot(centre, t.forward),
                 engine::Vector3::Dot(axis, t.side),    engine::Vector3::Dot(axis, t.forward),
                 engine::Vector3::Dot(other, t.side),   engine::Vector3::Dot(other, t.forward)};
  t.offset = (lo + hi) * 0.5f;
  t.halfWidth = (hi - lo) * 0.5f;
  // The box is centred on `distance` along the track (that is where it was projected), so its
  // half length is the larger of the two reaches.
  t.halfLength = std::max(-back, front);
}

void TrackPlan::Follow() {
  for (TrackThing& t : things_) {
    if (!t.moving) continue;
    MeasureAcross(t);
    t.motion.Watch(t.trackPoint, t.side, t.forward);
  }
}

std::span<const TrackThing> TrackPlan::Window(float from, float to) {
  if (from < lastFrom_) cursor_ = 0;
  lastFrom_ = from;
  // Sorted by distance, not by where they end: step over only what cannot reach `from`.
  while (cursor_ < things_.size() && things_[cursor_].distance + reach_ < from) ++cursor_;
  std::size_t end = cursor_;
  while (end < things_.size() && things_[end].distance - reach_ < to) ++end;
  return std::span<const TrackThing>(things_).subspan(cursor_, end - cursor_);
}

}  // namespace Orvane::Application::Bot
