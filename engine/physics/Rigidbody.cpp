/*
 * Keeps a body's settings and velocities, and passes work on to the physics scene while the body
 * is registered there. The switch is scene_: the scene sets it when it adds the body and clears it
 * on removal. While it is null, velocity calls act on the local copies, which the scene reads when
 * the body joins. Numeric setters check first, then store, then call SettingsChanged, so a
 * rejected value leaves the body as it was.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {
namespace {

void Require(bool ok, const Rigidbody& body, const char* what, float value) {
  if (!ok) {
    throw std::invalid_argument("Rigidbody of \"" + body.gameObject().name() + "\": " + what + ", not " +
                                std::to_string(value));
  }
}

}  // namespace

Rigidbody::~Rigidbody() {
  // These joints outlive the body, so each one drops its pointer to it before Reconfigure runs.
  for (Joint* joint : connectedJoints_) {
    joint->connected_ = nullptr;
    joint->measured_ = false;
    joint->Reconfigure();
  }
  // A body that has already left the scene can still be named by queued contact events, so the
  // scene is looked up through the world when scene_ is null.
  if (detail::PhysicsScene* scene = scene_ != nullptr ? scene_ : isAttached() ? detail::FindScene(world()) : nullptr) scene->BodyDeleted(*this);
}

void Rigidbody::OnEnable() {
  if (detail::PhysicsScene* scene = detail::FindScene(world())) scene->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (scene_ != nullptr) scene_->RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
  if (scene_ != nullptr) scene_->BodyChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
  Require(std::isfinite(kilograms) && kilograms > 0.0f, *this, "mass must be a positive number of kilograms", kilograms);
  mass_ = kilograms;
  SettingsChanged();
}

void Rigidbody::SetDrag(float perSecond) {
  Require(std::isfinite(perSecond) && perSecond >= 0.0f, *this, "drag must be zero or more", perSecond);
  drag_ = perSecond;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float perSecond) {
  Require(std::isfinite(perSecond) && perSecond >= 0.0f, *this, "angular drag must be zero or more", perSecond);
  angularDrag_ = perSecond;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  // The check throws if the body holds a solid mesh collider. It runs before the flag changes, so
  // a refused switch leaves the body kinematic.
  if (!kinematic && scene_ != nullptr) scene_->CheckCanBeDynamic(*this);
  isKinematic_ = kinematic;
  if (kinematic) velocity_ = angularVelocity_ = Vector3::Zero();
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  SettingsChanged();
}

Vector3 Rigidbody::velocity() const { return scene_ != nullptr ? scene_->Velocity(*this) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (scene_ != nullptr) {
    scene_->SetVelocity(*this, velocity);
  } else if (!isKinematic_) {
    velocity_ = velocity;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return scene_ != nullptr ? scene_->AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (scene_ != nullptr) {
    scene_->SetAngularVelocity(*this, radiansPerSecond);
  } else if (!isKinematic_) {
    angularVelocity_ = radiansPerSecond;
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (scene_ != nullptr) {
    scene_->AddForce(*this, force, static_cast<int>(mode));
  } else if (!isKinematic_ && mode == ForceMode::VelocityChange) {
    velocity_ += force;
  } else if (!isKinematic_ && mode == ForceMode::Impulse) {
    // Outside a scene there is no time step, so only the two instant modes have an effect. An
    // impulse of 10 on a mass of 2 adds 5 m/s.
    velocity_ += force / mass_;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (scene_ != nullptr) {
    scene_->AddTorque(*this, torque, static_cast<int>(mode));
  } else if (!isKinematic_ && mode == ForceMode::VelocityChange) {
    // Only VelocityChange works here without a scene; an Impulse torque is dropped, unlike an
    // Impulse force.
    angularVelocity_ += torque;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vector3 origin = position - Vector3::Up() * upwardsModifier;
  const Vector3 offset = worldCenterOfMass() - origin;
  const float distance = offset.Magnitude();
  // Returning here keeps the falloff from going negative, which would turn the push into a pull.
  // With radius 10, distance 4 and force 100 the falloff is 0.6 and the push 60.
  if (radius > 0.0f && distance > radius) return;
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // At the origin itself the offset has no usable direction, and dividing by its length could give
  // NaN, so the push goes straight up.
  const Vector3 direction = distance > 1e-6f ? offset / distance : Vector3::Up();
  AddForce(direction * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return scene_ != nullptr && scene_->IsSleeping(*this); }

void Rigidbody::Sleep() {
  if (scene_ != nullptr) scene_->Sleep(*this);
}

void Rigidbody::WakeUp() {
  if (scene_ != nullptr) scene_->WakeUp(*this);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (scene_ != nullptr) {
    scene_->MovePosition(*this, position);
  } else {
    transform().SetPosition(position);
  }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (scene_ != nullptr) {
    scene_->MoveRotation(*this, rotation);
  } else {
    transform().SetRotation(rotation);
  }
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return scene_ != nullptr ? scene_->WorldCenterOfMass(*this) : transform().position();
}

}  // namespace engine
