// Character: the animation operations — the body's renderer, its animator and the soft body.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/Character.h"
#include "game/character/JellyBoneController.h"
#include "game/flow/LevelsManager.h"

namespace Orvane::Application::Entities {

void Character::InitAnimations() {
  renderer = gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  jellyBoneController = gameObject().GetComponentInChildren<JellyBoneController>(true);
}

void Character::ResetAnimations() {
  // The template provides both; a body-less character (the movement tests build one) has
  // neither, and has nothing to restart.
  if (animator != nullptr) {
    // Enabling it again restarts it from its default state.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
  }
  if (jellyBoneController != nullptr) {
    jellyBoneController->puaseDuration = 1;
    jellyBoneController->randomForceDamping = 0.1f;
  }
}

void Character::UpdateAnimations() {
  if (animator == nullptr) return;
  animator->SetFloat(animatorSpeedFactorValue, GetCurrentSpeedFactor());
  animator->SetFloat(animatorFlyFactorValue, GetCurrentFlyFactor());
  animator->SetBool(animatorIsLevelStartedFlag, Managers::LevelsManager::IsCurrentLevelStarted());
  animator->SetBool(animatorIsLevelSucceededFlag, Managers::LevelsManager::IsCurrentLevelSucceed());
  animator->SetBool(animatorIsGroundedFlag, isGrounded);
}

}  // namespace Orvane::Application::Entities
