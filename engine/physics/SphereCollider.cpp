/*
 * Builds sphere colliders and stores the magnitude of the radius, so SetRadius(-2) keeps 2 and
 * reports the change.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

SphereCollider::SphereCollider(float radius, const Vector3& center) : Collider(ColliderShape::Sphere) {
  SetRadius(radius);
  SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  GeometryChanged();
}

}  // namespace engine
