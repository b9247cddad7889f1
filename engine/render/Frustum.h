#pragma once
// engine::Frustum — the six planes of a camera's view volume, for culling bounds.

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Frustum {
  /// Planes (a, b, c, d) with a x + b y + c z + d >= 0 inside, normals pointing in.
  std::array<Vector4, 6> planes;

  /// The frustum of a view-projection matrix into GL clip space.
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  /// False only when the box lies wholly outside one plane.
  bool Intersects(const Bounds& box) const;
};

/// The axis-aligned box around `box` moved by the affine matrix `m`.
Bounds TransformBounds(const Bounds& box, const Matrix4x4& m);

}  // namespace engine
