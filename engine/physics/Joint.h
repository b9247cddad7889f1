#pragma once
// engine::Joint — ties the Rigidbody on its own object to another body (or to the world): the
// base of CharacterJoint and FixedJoint.
//
// The joint acts while it is enabled and both bodies are in the physics world. The first time
// it acts it measures where its anchor lies in the connected body and how the two bodies are
// turned to each other; that rest pose is kept (also across disable/enable) until the connected
// body or the anchor changes.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class FieldVisitor;

class Rigidbody;
namespace detail {
class PhysicsScene;
}

class Joint : public Component {
 public:
  ~Joint() override;

  /// The other body; nullptr holds this body to the world.
  Rigidbody* connectedBody() const { return connected_; }
  void SetConnectedBody(Rigidbody* body);
  /// The joint's point in this object's local space (metres, before scale). Default origin.
  const Vector3& anchor() const { return anchor_; }
  void SetAnchor(const Vector3& localPoint);
  /// Whether the two bodies still collide with each other. Default false.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  /// Whether the joint holds its bodies now.
  bool isActing() const;

  /// The fields every joint shares (`connectedBody`, `anchor`, `enableCollision`); subclasses
  /// visit them first and call AfterLoad.
  static void VisitFields(FieldVisitor& visitor, Joint& joint);
  static void AfterLoad(Joint& joint);

 protected:
  Joint() = default;

  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

  /// Subclasses call this when their limits change; the joint is rebuilt before the next step.
  void Reconfigure();

 private:
  friend class detail::PhysicsScene;
  friend class Rigidbody;

  void Remeasure();

  Rigidbody* connected_ = nullptr;
  Vector3 anchor_;
  bool enableCollision_ = false;
  // The rest pose, measured when the joint first acts.
  bool measured_ = false;
  Vector3 connectedAnchor_;          // in the connected object's local space (world when none)
  Quaternion connectedRotation_;     // this object's rotation seen from the connected object

  detail::PhysicsScene* scene_ = nullptr;
  std::int32_t slot_ = -1;
};

}  // namespace engine
