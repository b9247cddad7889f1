// The runner as the game draws it, off screen: the skinned jelly body from the content's template,
// mid-run with half its fill, the blink on eating, the skin flash on a shrink and the squash on a
// landing, each kept as a golden frame (tests/game/character/golden/).

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/CharacterFiller.h"
#include "game/character/JellyBoneController.h"
#include "game/flow/LevelsManager.h"
#include "tests/game/character/CharacterScene.h"
#include "tests/golden/GoldenImage.h"

namespace charactertest {
namespace {

using orvane::test::MatchesGolden;

class CharacterLook : public CharacterScene {
 protected:
  void SetUp() override {
    CharacterScene::SetUp();
    if (!CanDraw()) GTEST_SKIP() << "no OpenGL context";
  }
  // The fill animation of the character brings it to half.
  void HalfFill() {
    Frames(2);
    player->StartFillAnimation(0.05f, 0.5f);
    Frames(60);
    ASSERT_NEAR(player->filler->fillAmount, 0.5f, 0.01f);
  }
  void Golden(const std::string& name) {
    EXPECT_TRUE(MatchesGolden(Shoot(name), "tests/game/character/golden/" + name + ".png"));
  }
};

TEST_F(CharacterLook, TheTemplatesBodyIsTheSkinnedRunnerWithItsAnimatorAndSoftBody) {
  ASSERT_NE(player->renderer, nullptr);
  EXPECT_EQ(player->renderer->sharedMesh()->name(), "Runner");
  ASSERT_NE(player->animator, nullptr);
  ASSERT_NE(player->jellyBoneController, nullptr);
  // "Bones" and its ten bones have partners; the soles and the visor's trail have none.
  int paired = 0;
  for (const auto& bone : player->jellyBoneController->bones) paired += bone.boundTransform != nullptr ? 1 : 0;
  EXPECT_EQ(paired, 11);
  ASSERT_NE(player->filler, nullptr);
  Frames(2);
  EXPECT_EQ(player->animator->currentStateName(), "Idle");
  Golden("standing");
}

TEST_F(CharacterLook, MidRunWithHalfItsFill) {
  Orvane::Application::Managers::LevelsManager::EnsureInitialized();
  Orvane::Application::Managers::LevelsManager::PerformLevelStart();
  player->GlobalStateGameEnter();
  ASSERT_TRUE(player->IsRunState());
  HalfFill();
  Frames(40);
  EXPECT_EQ(player->animator->currentStateName(), "Run");
  Golden("run-half-fill");
}

TEST_F(CharacterLook, TheBlinkOnEating) {
  HalfFill();
  player->PlayCollectEffect();
  Frames(3);  // the fill at its whitest
  Golden("blink");
}

TEST_F(CharacterLook, TheSkinFlashOnAShrink) {
  Frames(2);
  player->filler->PlaySkinColorAnimation(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
  Frames(12);  // the edge at its greyest
  Golden("skin-flash");
}

TEST_F(CharacterLook, TheSquashOnALanding) {
  Frames(2);
  player->PlayLandingEffect();
  Frames(12);  // the deepest squash
  Golden("squash");
}

}  // namespace
}  // namespace charactertest
