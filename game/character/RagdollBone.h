#pragma once
// Orvane::Application::Entities::RagdollBone — one piece of the character's ragdoll, on a bone
// of the body with its own collider, rigid body and (except the root piece) a CharacterJoint.
// At instantiation it remembers its local pose and parent and goes limp-proof: collider off,
// body kinematic. A loss turns the pieces physical; every reset puts them back on the skeleton.

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collider;
class FieldVisitor;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Orvane::Application::Entities {

class RagdollBone : public engine::Component {
 public:
  engine::Collider* collider = nullptr;
  engine::Rigidbody* rigidbody = nullptr;
  engine::Vector3 originalPosition;
  engine::Quaternion originalRotation;
  engine::Transform* parent = nullptr;

  static void VisitFields(engine::FieldVisitor& /*visitor*/, RagdollBone& /*bone*/) {}

  /// Collider on; body dynamic and at rest; with `unparent`, moved to the scene root keeping
  /// its world pose.
  virtual void EnablePhysics(bool unparent);
  /// Collider off, body kinematic, back on the skeleton in its original local pose.
  virtual void DisablePhysics();
  /// Reattached to `parent` (keeping the world pose), then the original local pose.
  virtual void ResetTransform();
  /// Adds `force` to the body as an immediate velocity change, whatever its mass.
  virtual void SetVelocity(const engine::Vector3& force);
  void SetPhysicState(bool isPhysic, bool unparent) {
    if (isPhysic) {
      EnablePhysics(unparent);
    } else {
      DisablePhysics();
    }
  }

 protected:
  void Awake() override;
  bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace Orvane::Application::Entities
