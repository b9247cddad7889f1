#pragma once
// engine::BoxCollider — an oriented box around the collider's centre.

#include "engine/physics/Collider.h"

namespace engine {

class FieldVisitor;

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  /// A box of the given size (metres, local space, before scale) around `center`.
  explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3::Zero());

  const Vector3& size() const { return size_; }
  /// Full edge lengths; negative components are taken as their magnitude.
  void SetSize(const Vector3& size);

  /// Template fields and their checks (PhysicsComponents.cpp).
  static void VisitFields(FieldVisitor& visitor, BoxCollider& collider);
  static void AfterLoad(BoxCollider& collider);

 private:
  Vector3 size_ = Vector3::One();
};

}  // namespace engine
