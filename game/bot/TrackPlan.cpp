#include "game/bot/TrackPlan.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Orvane::Application::Bot {

void TrackPlan::Reset(std::vector<TrackThing> things) {
  things_ = std::move(things);
  std::stable_sort(things_.begin(), things_.end(),
                   [](const TrackThing& a, const TrackThing& b) { return a.distance < b.distance; });
  cursor_ = 0;
  lastFrom_ = 0.0f;
}

void TrackPlan::Follow() {
  for (TrackThing& t : things_) {
    if (!t.moving || t.object == nullptr) continue;
    t.offset = engine::Vector3::Dot(t.object->transform().position() - t.trackPoint, t.side);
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
