// Colour triggers show their colour on every renderer (a see-through part keeping its
// opacity) and on every sprite renderer below them, inactive ones included.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/scenes/PrefabsManager.h"
#include "game/world/Triggers.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using Orvane::Application::Entities::ChangeColorTrigger;
using Orvane::Managers::PrefabsManager;

engine::Color Shown(const engine::Renderer& renderer) {
  engine::MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block, 0);
  return block.GetColor("_BaseColor");
}

class TriggersTest : public WorldFixture {};

TEST_F(TriggersTest, AGateShowsItsColourOnFrameAndCurtainThroughEightBitColour) {
  UseShippedContent();
  auto& gate = PrefabsManager::Instantiate<ChangeColorTrigger>("World/Gates/gate.2");
  const engine::Color colour(0.2f, 0.41f, 0.6f, 1.0f);
  gate.ApplyColor(colour);
  const engine::Color bytes = engine::Color32::From(colour).ToColor();
  std::vector<engine::MeshRenderer*> renderers;
  gate.gameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  ASSERT_EQ(renderers.size(), 4u);
  for (const engine::MeshRenderer* r : renderers) {
    const engine::Color shown = Shown(*r);
    EXPECT_FLOAT_EQ(shown.r, bytes.r) << r->gameObject().name();
    EXPECT_FLOAT_EQ(shown.g, bytes.g) << r->gameObject().name();
    EXPECT_FLOAT_EQ(shown.b, bytes.b) << r->gameObject().name();
    // The curtain stays see-through; the frame is opaque.
    EXPECT_FLOAT_EQ(shown.a, r->sharedMaterial()->color().a) << r->gameObject().name();
  }
  EXPECT_EQ(gate.currentColor, colour);
  EXPECT_EQ(gate.GetItemType(), 2);
}

TEST_F(TriggersTest, AGatesSpriteRenderersTakeItsColourInactiveOnesToo) {
  UseOwnContent();
  engine::GameObject& root = world.CreateObject("Gate");
  root.SetActive(false);
  auto& gate = root.AddComponent<ChangeColorTrigger>();
  engine::GameObject& shown = world.CreateObject("Sign", &root.transform());
  engine::GameObject& hidden = world.CreateObject("Hidden", &root.transform());
  hidden.SetActive(false);
  auto& a = shown.AddComponent<engine::SpriteRenderer>();
  auto& b = hidden.AddComponent<engine::SpriteRenderer>();
  root.SetActive(true);
  gate.ApplyColor(engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(gate.spriteRenderers.size(), 2u);
  EXPECT_EQ(a.color(), engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(b.color(), engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace worldtest
