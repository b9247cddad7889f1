#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
  // Rows of the matrix combined as in Gribb and Hartmann: -w <= x, y, z <= w inside.
  auto row = [&](int r) { return Vector4(vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)); };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vector4& p : f.planes) {
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (length > 0.0f) p = p * (1.0f / length);
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& p : planes) {
    // Distance of the centre against the box's projected radius on the plane normal.
    const float distance = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
    const float radius =
        std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y + std::fabs(p.z) * box.extents.z;
    if (distance + radius < 0.0f) return false;
  }
  return true;
}

Bounds TransformBounds(const Bounds& box, const Matrix4x4& m) {
  // Arvo: the new extents are the absolute matrix times the old extents.
  Bounds out;
  out.center = m.MultiplyPoint3x4(box.center);
  const Vector3& e = box.extents;
  out.extents = {std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                 std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                 std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
  return out;
}

}  // namespace engine
