/*
 * Records where an object has been and turns that path into a strip of quads facing the camera.
 * LateUpdate keeps the points in order of birth, dropping old ones from the front and adding new
 * ones at the back. Collect only reads them, adding the object's present position as a last point
 * while emitting, and derives each point's width and colour from its age.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Material.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  const double now = world().clock().time;
  // Drop points that outlived the trail (oldest first).
  std::size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].born > static_cast<double>(time_)) ++expired;
  if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  // Tested after the expiry above, so a trail that has stopped emitting still shrinks away.
  if (!emitting_) return;
  const Vector3 here = transform().position();
  // Squared lengths avoid a square root: a minimum distance of 0.1 is compared as 0.01.
  if (points_.empty() ||
      (here - points_.back().position).SqrMagnitude() >= minVertexDistance_ * minVertexDistance_) {
    points_.push_back({here, now});
  }
}

Bounds TrailRenderer::bounds() const {
  const Vector3 here = transform().position();
  Vector3 lo = here, hi = here;
  for (const Point& p : points_) {
    lo = Vector3::Min(lo, p.position);
    hi = Vector3::Max(hi, p.position);
  }
  // The ribbon reaches half its width to either side of the path, and its width is never more than
  // the larger end value.
  const Vector3 pad = Vector3::One() * (std::max(startWidth_, endWidth_) * 0.5f);
  Bounds b;
  b.SetMinMax(lo - pad, hi + pad);
  return b;
}

void TrailRenderer::Collect(DrawCollector& collector) const {
  const Material* material = MaterialAt(0);
  if (material == nullptr || points_.empty()) return;
  const Bounds b = bounds();
  if (!collector.IsVisible(b)) return;
  const double now = world().clock().time;
  const Vector3 head = transform().position();
  // The ribbon runs through the recorded points and on to the object itself.
  const bool withHead = emitting_ && (head - points_.back().position).SqrMagnitude() > 1e-10f;
  // The object's own position is left out when it is within about 0.00001 units of the newest
  // point, where the last segment would have no usable direction.
  const auto n = static_cast<std::uint32_t>(points_.size() + (withHead ? 1 : 0));
  if (n < 2) return;
  auto pointAt = [&](std::uint32_t i) { return i < points_.size() ? points_[i].position : head; };
  auto ageAt = [&](std::uint32_t i) {
    const double born = i < points_.size() ? points_[i].born : now;
    // A lifetime of zero or less gives age 0 instead of dividing by it.
    return time_ > 0.0f ? Mathf::Clamp01(static_cast<float>((now - born) / static_cast<double>(time_))) : 0.0f;
  };
  const CameraView& view = collector.view();
  // Two vertices per point and six indices per segment: 4 points need 8 vertices and 18 indices.
  // The early return for n < 2 keeps n - 1 from reaching zero or wrapping.
  DrawCollector::DynamicSpan span = collector.AddDynamic(*this, *material, Overrides(0), n * 2, (n - 1) * 6, b.center);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Vector3 p = pointAt(i);
    // Inner points take the direction between both neighbours, which smooths corners; the first
    // and last use their single neighbour.
    const Vector3 tangent = pointAt(std::min(i + 1, n - 1)) - pointAt(i > 0 ? i - 1 : 0);
    const Vector3 toCamera = view.orthographic ? -view.forward : view.position - p;
    Vector3 side = Vector3::Cross(tangent, toCamera).Normalized();
    // A path running straight at the camera gives no sideways direction, so the camera's right is
    // used.
    if (side.SqrMagnitude() == 0.0f) side = view.right;
    const float age = ageAt(i);  // 0 at the object, 1 at the end of its life
    const float width = Mathf::Lerp(startWidth_, endWidth_, age);
    const Color32 c = Color32::From(Color::Lerp(startColor_, endColor_, age));
    span.vertices[i * 2] = {p - side * (width * 0.5f), {age, 0.0f}, c};
    span.vertices[i * 2 + 1] = {p + side * (width * 0.5f), {age, 1.0f}, c};
  }
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    std::uint32_t* idx = &span.indices[i * 6];
    const std::uint32_t k = i * 2;
    // Vertices k and k + 1 belong to this point, k + 2 and k + 3 to the next. For i = 1 the
    // triangles are 2, 3, 5 and 2, 5, 4.
    idx[0] = k;
    idx[1] = k + 1;
    idx[2] = k + 3;
    idx[3] = k;
    idx[4] = k + 3;
    idx[5] = k + 2;
  }
}

}  // namespace engine
