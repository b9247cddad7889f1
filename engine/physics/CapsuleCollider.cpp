/*
 * Keeps a capsule's dimensions non-negative and reports every change through GeometryChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, CapsuleDirection direction, const Vector3& center)
    : Collider(ColliderShape::Capsule) {
  SetRadius(radius);
  SetHeight(height);
  SetDirection(direction);
  SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::fabs(height);
  GeometryChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  // A new axis asks for the shape to be remade, whereas radius and height changes leave that flag
  // at its default.
  GeometryChanged(true);
}

}  // namespace engine
