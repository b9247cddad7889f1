/*
 * Switches one body piece between following the skeleton and moving under physics. Awake stores
 * the local pose and parent that every later reset returns to, then starts the piece in its
 * non-physical state. The collider and rigid body are both optional, and each use checks for null.
 */
#include "game/character/RagdollBone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

namespace Orvane::Application::Entities {

void RagdollBone::Awake() {
  collider = gameObject().GetComponent<engine::Collider>();
  rigidbody = gameObject().GetComponent<engine::Rigidbody>();
  originalPosition = transform().localPosition();
  originalRotation = transform().localRotation();
  parent = transform().parent();
  // Must come last: it writes back the stored pose and parent, which would still be unset earlier.
  DisablePhysics();
}

void RagdollBone::EnablePhysics(bool unparent) {
  if (collider != nullptr) collider->SetEnabled(true);
  if (rigidbody != nullptr) {
    rigidbody->SetKinematic(false);
    rigidbody->SetVelocity(engine::Vector3::Zero());
    rigidbody->SetAngularVelocity(engine::Vector3::Zero());
  }
  if (unparent) transform().SetParent(nullptr, true);
}

void RagdollBone::DisablePhysics() {
  gameObject().SetActive(false);
  if (collider != nullptr) collider->SetEnabled(false);
  if (rigidbody != nullptr) rigidbody->SetKinematic(true);
  // Done while the object is inactive and the body kinematic, so the piece is already in place
  // when it is switched on again.
  ResetTransform();
  gameObject().SetActive(true);
}

void RagdollBone::ResetTransform() {
  // The parent is restored first because the stored pose is local to it.
  if (transform().parent() != parent) transform().SetParent(parent, true);
  transform().SetLocalPosition(originalPosition);
  transform().SetLocalRotation(originalRotation);
}

void RagdollBone::SetVelocity(const engine::Vector3& force) {
  if (rigidbody != nullptr) rigidbody->AddForce(force, engine::ForceMode::VelocityChange);
}

}  // namespace Orvane::Application::Entities
