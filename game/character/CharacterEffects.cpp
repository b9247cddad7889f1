// Character: the effect operations — squash and stretch, the fill driver's blinks and the
// particle bursts (the animation group is in CharacterAnimations.cpp).

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "game/character/Character.h"
#include "game/character/CharacterFiller.h"

namespace Orvane::Application::Entities {
namespace {

void PlayParticle(engine::ParticleSystem* particle) {
  if (particle != nullptr) particle->Play();
}

}  // namespace

void Character::InitEffects() { filler = gameObject().GetComponentInChildren<CharacterFiller>(true); }

void Character::ResetEffects() {
  scaleModification = 0.0f;
  if (filler != nullptr) filler->OnReset();
}

void Character::PlayGrowthEffect() {
  PlayParticle(growthParticle);
  if (filler != nullptr) filler->PlayMeshBlinkEffect();
}

void Character::PlayHitEffect() { PlayParticle(hitParticle); }

void Character::PlayCollectEffect() {
  PlayParticle(collectParticle);
  if (filler != nullptr) filler->PlayFillBlinkAnimation();
}

void Character::PlayChangeColorEffect() { PlayParticle(changeColorParticle); }

void Character::PlayLandingEffect() {
  if (bounceSequence.IsValid()) bounceSequence.Kill(false);
  engine::Tween down = Value(0.2f, scaleModification, -0.3f, engine::Setter<float>::Field(scaleModification));
  down.SetEase(engine::Ease::InOutSine);
  engine::Tween up = Value(0.2f, -0.3f, 0.0f, engine::Setter<float>::Field(scaleModification));
  up.SetEase(engine::Ease::InOutSine);
  bounceSequence = Sequence({down, up});
}

void Character::PlayJumpEffect() {
  if (bounceSequence.IsValid()) bounceSequence.Kill(false);
  engine::Tween squash = Value(0.15f, scaleModification, -0.25f, engine::Setter<float>::Field(scaleModification));
  squash.SetEase(engine::Ease::InOutSine);
  engine::Tween stretch = Value(0.15f, -0.25f, 0.2f, engine::Setter<float>::Field(scaleModification));
  stretch.SetEase(engine::Ease::InOutSine);
  engine::Tween settle = Value(1.5f, 0.2f, 0.0f, engine::Setter<float>::Field(scaleModification));
  settle.SetEase(engine::Ease::InOutSine);
  bounceSequence = Sequence({squash, stretch, settle});
}

void Character::UpdateEffects() {
  if (filler == nullptr) return;
  const float m = scaleModification;
  // Written only when they change: a moved visual body also moves the ragdoll pieces below it,
  // which would keep a fallen ragdoll from ever coming to rest.
  engine::Transform& visual = filler->transform();
  const engine::Vector3 scale(1.0f - m, 1.0f + m, 1.0f - m);
  if (visual.localScale() != scale) visual.SetLocalScale(scale);
  engine::Vector3 position = visual.localPosition();
  if (position.y != -0.8f * m) {
    position.y = -0.8f * m;
    visual.SetLocalPosition(position);
  }
}

}  // namespace Orvane::Application::Entities
