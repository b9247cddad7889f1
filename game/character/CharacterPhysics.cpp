// Character: the body, jumps, the grounding test, landing and the ragdoll.

#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Character.h"
#include "game/character/JellyBoneController.h"
#include "game/character/RagdollBone.h"

namespace Orvane::Application::Entities {

void Character::InitPhysics() {
  collider = gameObject().GetComponent<engine::Collider>();
  rigidbody = gameObject().GetComponent<engine::Rigidbody>();
}

void Character::ResetPhysics() {
  if (rigidbody != nullptr) {
    // Undoes the kinematic state that the ragdoll leaves on the body.
    rigidbody->SetKinematic(false);
    rigidbody->SetUseGravity(true);
  }
  // Cleared so that the next successful ground test counts as a fresh landing.
  isGrounded = false;
}

void Character::Jump(float jumpPower) {
  if (rigidbody != nullptr) {
    const engine::Vector3 v = rigidbody->velocity();
    rigidbody->SetVelocity({v.x, jumpPower, v.z});
  }
  // ClampAccelerationY limits the change from this stored value; without the update, a strong jump
  // would be cut to maxAccelerationY on the next movement step.
  previousVelocityRaw.y = jumpPower;
}

bool Character::IsMovingInGame() {
  return IsRunState() && GetCurrentSpeedFactor() > std::numeric_limits<float>::denorm_min() && isAlive;
}

void Character::OnGrounded() {
  // Touching the ground while not running, for example after a reset, plays no effect.
  if (IsMovingInGame()) PlayLandingEffect();
}

void Character::UpdatePhysics() { UpdateGrounding(); }

void Character::UpdateGrounding() {
  const bool wasGrounded = isGrounded;
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world());
  if (physics == nullptr) return;
  const int ground = engine::Layers::NameToLayer("Ground");
  if (ground < 0) {
    isGrounded = false;
    return;
  }
  // The radius follows the body's scale, so the test grows with the character.
  const float r = transform().localScale().x * 0.5f;
  // The sphere's lowest point starts 0.5 above the position whatever the radius, and the cast of 1
  // ends 0.5 below it. At scale 1 the radius is 0.5 and the centre starts 1 above.
  const engine::Vector3 origin = transform().position() + engine::Vector3(0.0f, r + 0.5f, 0.2f);
  engine::RaycastHit hit;
  isGrounded = physics->SphereCast(origin, r, engine::Vector3::Down(), hit, 1.0f, engine::LayerBit(ground));
  // Reports only the change from air to ground, not each step spent on it.
  if (isGrounded && !wasGrounded) OnGrounded();
}

void Character::InitRagdoll() { CollectBones(); }

void Character::CollectBones() {
  ragdollBones.clear();
  gameObject().GetComponentsInChildren<RagdollBone>(ragdollBones, false);
}

void Character::ResetRagdoll() { SetRagdollState(false); }

void Character::SetRagdollState(bool state) {
  // Read before the body becomes kinematic below, so the bones take over the speed the character
  // had.
  const engine::Vector3 velocity = rigidbody != nullptr ? rigidbody->velocity() : engine::Vector3::Zero();
  for (RagdollBone* bone : ragdollBones) {
    if (state) {
      bone->EnablePhysics(false);
    } else {
      bone->DisablePhysics();
    }
    bone->SetVelocity(velocity);
  }
  // A running animator would keep posing the bones that physics now has to move; leaving the
  // ragdoll turns it on again.
  if (animator != nullptr) animator->SetEnabled(!state);
  // The soft body would pull the falling pieces back to the animated pose every frame.
  if (jellyBoneController != nullptr) jellyBoneController->SetEnabled(!state);
  if (collider != nullptr) collider->SetEnabled(!state);
  if (rigidbody != nullptr) rigidbody->SetKinematic(state);
}

void Character::SetVelocityToBones(const engine::Vector3& velocity) {
  for (RagdollBone* bone : ragdollBones) bone->SetVelocity(velocity);
}

}  // namespace Orvane::Application::Entities
