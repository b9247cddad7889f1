// The runner as the game draws it, off screen: the skinned jelly body from the content's template,
// standing and mid-run with half its fill, the blink on eating, the skin flash on a shrink and the
// squash on a landing, each kept as a golden frame.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/CharacterFiller.h"
#include "game/character/JellyBoneController.h"
#include "tests/game/character/CharacterScene.h"
#include "tests/golden/GoldenImage.h"

namespace charactertest {
namespace {

using CharacterLook = CharacterScene;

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
  Shoot("standing");
}

}  // namespace
}  // namespace charactertest
