/*
 * Records a moving position as a trail of timed points. Each late update first expires old points,
 * then keeps the position if it lies far enough from the last kept one, and moves a separate head
 * to it. Kept points live in a ring read from start_ onwards, and the head follows them as the
 * newest point.
 */
#include "engine/ui/TrailRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

namespace engine {

void TrailRenderer::SetTime(float seconds) {
  if (seconds < 0.0f) {
    throw std::invalid_argument("TrailRenderer on \"" + gameObject().name() + "\": time " + std::to_string(seconds) +
                                " is negative");
  }
  time_ = seconds;
}

void TrailRenderer::SetEmitting(bool value) {
  emitting_ = value;
  // Without a head the trail ends at its newest kept point instead of where the object was last
  // seen.
  if (!value) hasHead_ = false;
}

void TrailRenderer::Clear() {
  start_ = 0;
  count_ = 0;
  hasHead_ = false;
}

int TrailRenderer::positionCount() const {
  // The head adds a point only where the object has moved on from the newest kept one.
  const bool headIsExtra = hasHead_ && (count_ == 0 || !(Fixed(count_ - 1).position == head_.position));
  return static_cast<int>(count_) + (headIsExtra ? 1 : 0);
}

const TrailPoint& TrailRenderer::GetPoint(int index) const {
  const int count = positionCount();
  if (index < 0 || index >= count) {
    throw std::out_of_range("TrailRenderer on \"" + gameObject().name() + "\" has no point " + std::to_string(index) +
                            " (it has " + std::to_string(count) + ")");
  }
  const auto i = static_cast<std::size_t>(index);
  return i < count_ ? Fixed(i) : head_;
}

float TrailRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth_, endWidth_, t) * widthMultiplier_; }

Color TrailRenderer::ColorAt(float t) const { return Color::Lerp(startColor_, endColor_, t); }

void TrailRenderer::Push(const TrailPoint& point) {
  if (count_ == ring_.size()) {
    // Grow to the next power of two, oldest point first.
    std::vector<TrailPoint> grown(ring_.empty() ? 64 : ring_.size() * 2);
    // Fixed still reads the old ring through start_, so the copy must come before the swap and the
    // reset.
    for (std::size_t i = 0; i < count_; ++i) grown[i] = Fixed(i);
    ring_.swap(grown);
    start_ = 0;
  }
  // The mask wraps the index and works only for power-of-two sizes: with size 64, start 60 and
  // count 10, slot 70 becomes 6.
  ring_[(start_ + count_) & (ring_.size() - 1)] = point;
  ++count_;
}

void TrailRenderer::Expire(double now) {
  // Stopping at the first young point relies on times that do not decrease along the ring. A point
  // exactly time_ seconds old stays.
  while (count_ > 0 && now - Fixed(0).time > static_cast<double>(time_)) {
    start_ = (start_ + 1) & (ring_.size() - 1);
    --count_;
  }
  if (hasHead_ && now - head_.time > static_cast<double>(time_)) hasHead_ = false;
}

void TrailRenderer::Record(const Vector3& position, double now) {
  // Expiry comes first because it may empty the ring, and then the position is kept whatever its
  // distance.
  Expire(now);
  if (!emitting_) return;
  // Distance is measured from the last kept point, not from the head, so small steps add up: with
  // a minimum of 0.1, straight steps of 0.04 keep a point on the third.
  if (count_ == 0 || Vector3::Distance(position, Fixed(count_ - 1).position) >= minVertexDistance_) {
    Push({position, now});
  }
  head_ = {position, now};
  hasHead_ = true;
}

void TrailRenderer::LateUpdate() { Record(transform().position(), world().clock().time); }

}  // namespace engine
