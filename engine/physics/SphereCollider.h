#pragma once
// engine::SphereCollider — a sphere around the collider's centre. Under a non-uniform scale the
// largest axis scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class FieldVisitor;

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  explicit SphereCollider(float radius, const Vector3& center = Vector3::Zero());

  float radius() const { return radius_; }
  /// Metres before scale; a negative radius is taken as its magnitude.
  void SetRadius(float radius);

  /// Template fields and their checks (PhysicsComponents.cpp).
  static void VisitFields(FieldVisitor& visitor, SphereCollider& collider);
  static void AfterLoad(SphereCollider& collider);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
