/*
 * Stores a box's edge lengths as magnitudes, so (-2, 1, 3) becomes (2, 1, 3), and reports each
 * change.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

BoxCollider::BoxCollider(const Vector3& size, const Vector3& center) : Collider(ColliderShape::Box) {
  SetSize(size);
  SetCenter(center);
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  GeometryChanged();
}

}  // namespace engine
