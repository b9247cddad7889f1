#pragma once
// engine::CapsuleCollider — a capsule around the collider's centre along one local axis.
// `height` is the full length including both caps; a height below 2 × radius makes a sphere.
// The scale of the capsule's axis scales the height, the larger of the two others the radius.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class FieldVisitor;

enum class CapsuleDirection : std::uint8_t { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  CapsuleCollider(float radius, float height, CapsuleDirection direction = CapsuleDirection::Y,
                  const Vector3& center = Vector3::Zero());

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

  /// Template fields and their checks (PhysicsComponents.cpp).
  static void VisitFields(FieldVisitor& visitor, CapsuleCollider& collider);
  static void AfterLoad(CapsuleCollider& collider);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace engine
