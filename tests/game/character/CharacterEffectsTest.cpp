// The runner's effects on its template's body: a landing during a jump's squash, blinks and skin
// flashes restarted a tenth of a second apart, the animator fed from the character every frame,
// and the animation reset.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/character/CharacterFiller.h"
#include "game/character/JellyBoneController.h"
#include "game/character/VisorEffect.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/TrailRenderer.h"
#include "game/flow/LevelsManager.h"
#include "tests/game/character/CharacterScene.h"

namespace charactertest {
namespace {

using engine::Color;
using CharacterEffects = CharacterScene;

bool Near(const Color& a, const Color& b, float tolerance = 1.5f / 255.0f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

std::string Show(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + ")";
}

TEST_F(CharacterEffects, ALandingDuringAJumpSquashContinuesFromTheCurrentAmount) {
  player->PlayJumpEffect();
  Frames(6);  // 0.1 s into the 0.15 s squash towards -0.25
  const float during = player->scaleModification;
  ASSERT_LT(during, -0.05f);
  ASSERT_GT(during, -0.25f);
  player->PlayLandingEffect();
  Frames(1);
  EXPECT_NEAR(player->scaleModification, during, 0.03f) << "no jump back to 0 (or on to the jump's end)";
  EXPECT_LT(player->scaleModification, during + 1e-4f) << "heading on down to -0.3";
  Frames(11);  // 0.2 s into the landing
  EXPECT_NEAR(player->scaleModification, -0.3f, 0.01f);
  Frames(13);
  EXPECT_NEAR(player->scaleModification, 0.0f, 1e-4f);
  // The squash shows on the visual body (the character's update runs before the tweens step, so
  // it shows the amount of the frame before).
  player->PlayLandingEffect();
  Frames(12);
  const engine::Vector3 scale = player->filler->transform().localScale();
  EXPECT_NEAR(scale.x, 1.3f, 0.01f);
  EXPECT_NEAR(scale.y, 0.7f, 0.01f);
  EXPECT_NEAR(scale.z, 1.3f, 0.01f);
  EXPECT_NEAR(player->filler->transform().localPosition().y, 0.24f, 0.01f);
}

TEST_F(CharacterEffects, TwoBlinksATenthApartRestoreTheColourTheFirstStartedFrom) {
  Orvane::Application::CharacterFiller& filler = *player->filler;
  const Color start{0.9f, 0.2f, 0.3f, 1.0f};
  filler.SetCurrentColor(start);
  player->PlayCollectEffect();
  Frames(6);
  ASSERT_FALSE(Near(filler.fillColor, start)) << "half way back from white";
  player->PlayCollectEffect();
  EXPECT_TRUE(Near(filler.fillColor, start)) << Show(filler.fillColor);
  Frames(3);  // 0.05 s: the second blink at its whitest
  EXPECT_TRUE(Near(filler.fillColor, Color::White(), 3.0f / 255.0f)) << Show(filler.fillColor);
  Frames(20);
  EXPECT_TRUE(Near(filler.fillColor, start)) << Show(filler.fillColor);
}

TEST_F(CharacterEffects, TwoSkinFlashesATenthApartStartFromTheHalfFlashedEdgeAndEndOnTheDefault) {
  Orvane::Application::CharacterFiller& filler = *player->filler;
  const Color original = filler.skinDefaultColor;
  const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  filler.PlaySkinColorAnimation(grey);
  Frames(6);  // half way to grey
  const Color half = filler.GetSkinColor();
  ASSERT_FALSE(Near(half, original));
  ASSERT_FALSE(Near(half, grey));
  filler.PlaySkinColorAnimation(grey);
  EXPECT_TRUE(Near(filler.GetSkinColor(), original)) << "the first flash ended on the default: " << Show(filler.GetSkinColor());
  Frames(6);  // half way from the half-flashed colour to grey
  const Color expected = Orvane::Application::Blend8Bit(half, grey, 0.5f);
  EXPECT_TRUE(Near(filler.GetSkinColor(), expected, 4.0f / 255.0f)) << Show(filler.GetSkinColor()) << " vs " << Show(expected);
  Frames(30);
  EXPECT_TRUE(Near(filler.GetSkinColor(), original)) << Show(filler.GetSkinColor());
  // Only the skin renderer's own material changed, never the shared one.
  EXPECT_NE(player->filler->skinRenderer->sharedMaterial()->name(), "Jelly");
}

TEST_F(CharacterEffects, TheAnimatorIsFedFromTheCharacterEveryFrame) {
  Frames(30);
  engine::Animator& animator = *player->animator;
  EXPECT_EQ(animator.GetFloat("SpeedFactor"), player->GetCurrentSpeedFactor());
  EXPECT_EQ(animator.GetFloat("FlyFactor"), player->GetCurrentFlyFactor());
  EXPECT_EQ(animator.GetBool("IsGrounded"), player->isGrounded);
  EXPECT_TRUE(player->isGrounded) << "standing on the floor";
  EXPECT_EQ(animator.GetBool("LevelStarted"), Orvane::Application::Managers::LevelsManager::IsCurrentLevelStarted());
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(CharacterEffects, AnAnimationResetRestartsTheAnimatorAndPausesTheSoftBody) {
  Frames(40);
  ASSERT_GT(player->animator->normalizedTime(), 0.1f);
  player->ResetAnimations();
  EXPECT_EQ(player->animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(player->animator->normalizedTime(), 0.0f);
  EXPECT_EQ(player->jellyBoneController->puaseDuration, 1);
  EXPECT_FLOAT_EQ(player->jellyBoneController->randomForceDamping, 0.1f);
  // The next frame copies the reference skeleton exactly.
  Frames(1);
  for (const auto& bone : player->jellyBoneController->bones) {
    if (bone.boundTransform == nullptr) continue;
    EXPECT_LT((bone.controlledTransform->position() - bone.boundTransform->position()).Magnitude(), 1e-4f)
        << bone.controlledTransform->gameObject().name();
  }
}

TEST_F(CharacterEffects, TheVisorsTrailIsClearedAndFadesOutInItsColour) {
  auto* visor = player->gameObject().GetComponentInChildren<Orvane::Application::Entities::VisorEffect>(true);
  ASSERT_NE(visor, nullptr);
  ASSERT_NE(visor->mpBlock, nullptr);
  engine::TrailRenderer& trail = *visor->trailRenderer;
  Frames(10);
  player->transform().SetPosition({0, 0, 2});
  Frames(2);
  ASSERT_GT(trail.positionCount(), 0);
  engine::MaterialPropertyBlock block;
  block.SetColor("_BaseColor", Color{0.2f, 0.6f, 1.0f, 0.5f});
  trail.SetPropertyBlock(block);
  visor->ResetAnimation();
  EXPECT_EQ(trail.positionCount(), 0);
  // The colour helper writes its block to the trail's material slot 0.
  auto alpha = [&] {
    trail.GetPropertyBlock(block, 0);
    return block.GetColor("_BaseColor");
  };
  EXPECT_TRUE(Near(alpha(), Color{0.2f, 0.6f, 1.0f, 1.0f})) << Show(alpha());
  Frames(24);  // 0.4 s of the 0.8 s fade
  EXPECT_NEAR(alpha().a, 0.5f, 0.03f);
  EXPECT_NEAR(alpha().b, 1.0f, 1.5f / 255.0f);
  Frames(30);
  EXPECT_NEAR(alpha().a, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace charactertest
