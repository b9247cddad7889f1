/*
 * Keeps a box as centre and half size and derives the corners on demand; growing it goes through
 * the corners and back, and the tests compare corners.
 */
#pragma once
// Axis-aligned 3-D box given by its centre and half extents.

#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  ///< half the size on each axis

  constexpr Bounds() = default;
  // Takes the full size, not the half: a size of 4 on an axis is stored as an extent of 2.
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  // Corners 2 and 6 give extent 2 and centre 4. An axis with min above max gets a negative extent,
  // and Contains then rejects every point.
  void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  /// Grows the box to include the point.
  void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
  void Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
  }
  constexpr bool Contains(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Touching faces count as overlap: 0..1 and 1..2 intersect.
  constexpr bool Intersects(const Bounds& o) const {
    const Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
