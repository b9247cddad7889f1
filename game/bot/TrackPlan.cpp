#include "game/bot/TrackPlan.h"

#include <algorithm>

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
}

void MeasureAcross(TrackThing& t) {
  if (t.object == nullptr) return;
  const engine::Matrix4x4 toWorld = t.object->transform().localToWorldMatrix();
  float lo = 0.0f, hi = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 local = t.boxCenter + engine::Vector3((corner & 1) ? t.boxHalfSize.x : -t.boxHalfSize.x,
                                                                (corner & 2) ? t.boxHalfSize.y : -t.boxHalfSize.y,
                                                                (corner & 4) ? t.boxHalfSize.z : -t.boxHalfSize.z);
    const float across = engine::Vector3::Dot(toWorld.MultiplyPoint3x4(local) - t.trackPoint, t.side);
    lo = corner == 0 ? across : std::min(lo, across);
    hi = corner == 0 ? across : std::max(hi, across);
  }
  t.offset = (lo + hi) * 0.5f;
  t.halfWidth = (hi - lo) * 0.5f;
}

void TrackPlan::Follow() {
  for (TrackThing& t : things_) {
    if (t.moving) MeasureAcross(t);
  }
}

std::span<const TrackThing> TrackPlan::Window(float from, float to) {
  if (from < lastFrom_) cursor_ = 0;
  lastFrom_ = from;
  while (cursor_ < things_.size() && things_[cursor_].distance < from) ++cursor_;
  std::size_t end = cursor_;
  while (end < things_.size() && things_[end].distance < to) ++end;
  return std::span<const TrackThing>(things_).subspan(cursor_, end - cursor_);
}

}  // namespace Orvane::Application::Bot
