#pragma once
// engine::Collider — the shape of a scene object for the physics world: the base of
// BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
//
// A collider joins the physics world of its engine::World when it is enabled on an active
// object and leaves it when disabled. It belongs to the nearest enabled Rigidbody on its own
// object or an ancestor (the colliders of one body form one compound shape); with no such body
// it is static. Its layer is its object's layer; the world's collision matrix decides which
// layers meet. Its size follows the object's world scale. A trigger does not push anything: it
// only reports OnTriggerEnter/Exit (see ContactListener.h).

#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class FieldVisitor;

class Rigidbody;
namespace detail {
class PhysicsScene;
}

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape shape() const { return shape_; }

  bool isTrigger() const { return isTrigger_; }
  /// Makes the collider a trigger volume or a solid. Contacts it had end at once.
  void SetTrigger(bool trigger);

  /// Centre of the shape in the object's local space (metres, before scale).
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);

  /// The body this collider belongs to, nullptr when static or not in a physics world.
  Rigidbody* attachedRigidbody() const;
  /// Creation id in the physics world (contacts are delivered in id order); 0 while not in one.
  std::uint32_t id() const;
  /// World-space bounding box as the physics world last placed it; zero-sized at the object's
  /// position while not in a physics world.
  Bounds bounds() const;

  /// The fields every collider shares (`isTrigger`, `center`); subclasses visit them first.
  static void VisitFields(FieldVisitor& visitor, Collider& collider);

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}

  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

  /// Subclasses call this when their dimensions change (`remake`: when the kind of shape or
  /// its data changed); the physics world refits the shape before its next step or query.
  void GeometryChanged(bool remake = false);

 private:
  friend class detail::PhysicsScene;

  ColliderShape shape_;
  bool isTrigger_ = false;
  Vector3 center_;
  detail::PhysicsScene* scene_ = nullptr;  // set while in a physics world
  std::int32_t slot_ = -1;
};

}  // namespace engine
