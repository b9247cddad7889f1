#pragma once
// engine::Rigidbody — puts a scene object under the physics world's control.
//
// A dynamic body moves under gravity, forces and contacts; after each PhysicsWorld::Step its
// pose is written to the object's transform. Moving the transform from code teleports the body
// (velocity kept). A kinematic body is moved only by code (its transform, or MovePosition /
// MoveRotation), is swept there across the next step so that it pushes dynamic bodies, and is
// pushed by nothing. The body's shape is every collider on its object and on descendants that
// have no body of their own; its centre of mass is their volume-weighted centre (the object's
// origin when it has none), computed when that set of colliders or the scale changes.
//
// Units: metres, kilograms, seconds; angular velocities in radians per second (world axes).
// The settings may be changed at any time, in or out of a physics world.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class FieldVisitor;

class Joint;
namespace detail {
class PhysicsScene;
}

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  /// Kilograms, finite and > 0 (std::invalid_argument otherwise).
  void SetMass(float kilograms);
  /// Per second: without other forces the velocity decays as exp(-drag × t). Default 0.
  float drag() const { return drag_; }
  void SetDrag(float perSecond);
  /// The same for the angular velocity. Default 0.05.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);
  /// Whether the world's gravity acts on the body. Default true.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  /// Kinematic bodies keep their velocity zero unless moved. Switching either way starts the
  /// body from rest; a velocity set right after the switch is kept.
  void SetKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  /// Linear velocity of the centre of mass, m/s.
  Vector3 velocity() const;
  /// Sets the velocity and wakes the body; ignored on a kinematic body.
  void SetVelocity(const Vector3& velocity);
  /// Radians per second about the world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& radiansPerSecond);

  /// Adds a force at the centre of mass (see ForceMode). Wakes the body; no effect on a
  /// kinematic body. Frozen axes stay frozen.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  /// A push away from `position`: along the line from it (lowered by upwardsModifier metres)
  /// to the centre of mass, of size force × (1 − distance / radius), nothing beyond `radius`
  /// (radius 0: full force at any distance).
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  /// Whether the body rests asleep (false while not in a physics world and for kinematic bodies).
  bool IsSleeping() const;
  /// Puts the body to sleep until something touches or moves it.
  void Sleep();
  void WakeUp();

  /// A kinematic body is swept to this position over the next step; a dynamic one teleports
  /// there at the start of it. The transform follows after the step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  /// World position of the centre of mass (the object's position while not in a physics world).
  Vector3 worldCenterOfMass() const;
  /// Whether the body is in a physics world now.
  bool isInPhysicsWorld() const { return scene_ != nullptr; }

  /// Template fields and their checks (PhysicsComponents.cpp).
  static void VisitFields(FieldVisitor& visitor, Rigidbody& body);
  static void AfterLoad(Rigidbody& body);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  friend class detail::PhysicsScene;
  friend class Joint;

  void SettingsChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Held while not in a physics world and handed over when the body joins one.
  Vector3 velocity_;
  Vector3 angularVelocity_;

  detail::PhysicsScene* scene_ = nullptr;
  std::int32_t slot_ = -1;
  std::vector<Joint*> connectedJoints_;  // joints whose connectedBody is this body
};

}  // namespace engine
