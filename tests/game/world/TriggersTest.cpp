// The triggers: each one's own reaction and the character handler it leads to (a recording
// character stands in for the runner), the repeat timing of an obstacle the runner stays on, the
// eaten item's burst, and the colour shown by colour triggers (a see-through part keeping its
// opacity, sprite renderers too, inactive ones included).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/entities/PoolsManager.h"
#include "game/character/Character.h"
#include "game/settings/CharacterSettings.h"
#include "game/world/Particles.h"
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

// Colours are set through a renderer's property block and not on its material, which other
// renderers may share, so the test reads the block of slot 0.
engine::Color Shown(const engine::Renderer& renderer) {
  engine::MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block, 0);
  return block.GetColor("_BaseColor");
}

using namespace Orvane::Application::Entities;

// The runner's contact dispatch with its handlers recorded instead of acted on.
class RecordingCharacter : public Character {
 public:
  // Handler names in the order of the calls. It keeps growing, so tests that check several
  // triggers clear it in between.
  std::vector<std::string> handled;
  void OnInteractionWithObstacleTrigger(ObstacleTrigger&) override { handled.push_back("obstacle"); }
  void OnInteractionWithChangeColorTrigger(ChangeColorTrigger&) override { handled.push_back("gate"); }
  void OnInteractionWithCollectableItemTrigger(CollectableColorTrigger&) override { handled.push_back("item"); }
  void OnInteractionWithFinishTrigger(FinishTrigger&) override { handled.push_back("finish"); }
  void OnInteractionWithSpringboardTrigger(SpringboardTrigger&) override { handled.push_back("springboard"); }
  void OnInteractionWithLoseTrigger(LoseTrigger&) override { handled.push_back("lose"); }
};

class TriggersTest : public WorldFixture {
 protected:
  RecordingCharacter& Runner() {
    // The object stays inactive until the body, the collider and the character are all attached.
    engine::GameObject& object = world.CreateObject("Runner");
    object.SetActive(false);
    object.AddComponent<engine::Rigidbody>();
    object.AddComponent<engine::BoxCollider>();
    RecordingCharacter& runner = object.AddComponent<RecordingCharacter>();
    object.SetActive(true);
    return runner;
  }
  // The Interactable of the shipped template at `path`, on its root or below it.
  static Interactable& Instantiate(const std::string& path) {
    // The template is instantiated through the Node on its root. The result is dereferenced
    // unchecked, so `path` has to name a template with an Interactable somewhere in it.
    auto& node = PrefabsManager::Instantiate<Orvane::Entities::Node>(path);
    return *node.gameObject().GetComponentInChildren<Interactable>(true);
  }
};

TEST_F(TriggersTest, EachTriggerLeadsToItsOwnHandler) {
  UseShippedContent();
  RecordingCharacter& runner = Runner();
  struct Case {
    const char* path;
    const char* handler;
  };
  const Case cases[] = {
      {"World/Items/item.1", "item"},       {"World/Gates/gate.0", "gate"},
      {"World/Obstacles/block", "obstacle"}, {"World/Obstacles/spinner-bar", "obstacle"},
      {"World/Obstacles/lose-zone", "lose"}, {"World/Blocks/finish", "finish"},
  };
  for (const Case& c : cases) {
    runner.handled.clear();
    runner.InteractionWithInteractable(Instantiate(c.path));
    // Comparing the whole vector also fails when a second handler is called along with the right
    // one.
    EXPECT_EQ(runner.handled, std::vector<std::string>{c.handler}) << c.path;
  }
  // Springboards are written into the level templates with their impulse.
  engine::GameObject& spring = world.CreateObject("Spring");
  runner.handled.clear();
  // No template is needed here: the kind of trigger alone decides the handler.
  runner.InteractionWithInteractable(spring.AddComponent<SpringboardTrigger>());
  EXPECT_EQ(runner.handled, std::vector<std::string>{"springboard"});
}

TEST_F(TriggersTest, StayingOnAnObstacleRepeatsTheHitEverySecond) {
  UseShippedContent();
  RecordingCharacter& runner = Runner();
  // The cast is unchecked, so the template has to hold an ObstacleTrigger.
  auto& obstacle = static_cast<ObstacleTrigger&>(Instantiate("World/Obstacles/block"));
  Run();
  // The entering contact, then every physics step of 2.5 s of contact, as the runner does.
  runner.InteractionWithInteractable(obstacle);
  const float first = engine::Time::unscaledTime();
  std::vector<float> repeats;
  for (int step = 0; step < 150; ++step) {
    Run();
    // The trigger keeps the time between hits and the caller has to ask it first. The test does so
    // at every step, as the runner does during contact.
    if (obstacle.IsInteractionAwailable()) {
      runner.InteractionWithInteractable(obstacle);
      repeats.push_back(engine::Time::unscaledTime() - first);
    }
  }
  // 150 steps at 60 a second are 2.5 s, which leaves room for hits at about 0, 1 and 2 s but not
  // for a fourth at 3 s.
  ASSERT_EQ(runner.handled.size(), 3u);
  ASSERT_EQ(repeats.size(), 2u);
  // At the first steps at least 1 s and 2 s after the first hit.
  EXPECT_GE(repeats[0], 1.0f);
  // A hit can only fall on a step, so it may come up to one frame late; the extra half frame
  // covers rounding. The second repeat is allowed one frame more, because the lateness of the
  // first carries over into it.
  EXPECT_LT(repeats[0], 1.0f + 1.5f / 60);
  EXPECT_GE(repeats[1], 2.0f);
  EXPECT_LT(repeats[1], 2.0f + 2.5f / 60);
}

TEST_F(TriggersTest, AnEatenItemLeavesItsBurstInItsColourForThreeSeconds) {
  UseShippedContent();
  RecordingCharacter& runner = Runner();
  auto& item = static_cast<CollectableColorTrigger&>(Instantiate("World/Items/item.2"));
  // The position is set before the hit, since the burst has to appear where the item was eaten and
  // the item itself is switched off by then.
  item.transform().SetPosition({2, 0.8f, 30});
  item.ApplyColor(engine::Color(0.1f, 0.8f, 0.3f, 1.0f));
  runner.InteractionWithInteractable(item);
  EXPECT_FALSE(item.gameObject().activeSelf()) << "eaten";
  const auto bursts = Orvane::Managers::PoolsManager::GetPoolActiveElements<CollectParticle>();
  ASSERT_EQ(bursts.size(), 1u);
  const CollectParticle& burst = *bursts.front();
  EXPECT_EQ(burst.transform().position(), engine::Vector3(2, 0.8f, 30));
  engine::MaterialPropertyBlock block;
  burst.gameObject().GetComponent<engine::Renderer>()->GetPropertyBlock(block, 0);
  // The burst's colour has been through eight bits per channel, so the expected one takes the same
  // round trip before the exact comparison.
  EXPECT_EQ(block.GetColor("_BaseColor"), engine::Color32::From(item.currentColor).ToColor());
  // 170 frames are about 2.83 s and the 20 after them make 3.17 s, so the two checks sit on either
  // side of the three seconds.
  Run(170);  // under 3 s
  EXPECT_EQ(Orvane::Managers::PoolsManager::GetPoolActiveElements<CollectParticle>().size(), 1u);
  Run(20);
  EXPECT_TRUE(Orvane::Managers::PoolsManager::GetPoolActiveElements<CollectParticle>().empty()) << "back in its pool";
}

TEST_F(TriggersTest, AGateShowsItsColourOnFrameAndCurtainThroughEightBitColour) {
  UseShippedContent();
  auto& gate = PrefabsManager::Instantiate<ChangeColorTrigger>("World/Gates/gate.2");
  // Of these channels 0.2 and 0.6 are whole bytes, 51 and 153, but 0.41 * 255 is 104.55. The green
  // shown therefore has to differ from the green given, which proves the conversion took place.
  const engine::Color colour(0.2f, 0.41f, 0.6f, 1.0f);
  gate.ApplyColor(colour);
  const engine::Color bytes = engine::Color32::From(colour).ToColor();
  std::vector<engine::MeshRenderer*> renderers;
  gate.gameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  // Fixes the number of renderers in the shipped gate, so that the loop cannot pass by finding too
  // few.
  ASSERT_EQ(renderers.size(), 4u);
  for (const engine::MeshRenderer* r : renderers) {
    const engine::Color shown = Shown(*r);
    EXPECT_FLOAT_EQ(shown.r, bytes.r) << r->gameObject().name();
    EXPECT_FLOAT_EQ(shown.g, bytes.g) << r->gameObject().name();
    EXPECT_FLOAT_EQ(shown.b, bytes.b) << r->gameObject().name();
    // The curtain stays see-through; the frame is opaque.
    EXPECT_FLOAT_EQ(shown.a, r->sharedMaterial()->color().a) << r->gameObject().name();
  }
  // The trigger keeps the colour exactly as given; only what the renderers show is rounded to
  // bytes.
  EXPECT_EQ(gate.currentColor, colour);
  EXPECT_EQ(gate.GetItemType(), 2);
}

TEST_F(TriggersTest, AGatesSpriteRenderersTakeItsColourInactiveOnesToo) {
  UseOwnContent();
  engine::GameObject& root = world.CreateObject("Gate");
  // Both child sprites are in place before the root becomes active, one of them switched off, so
  // the gate has to look for inactive renderers as well.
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

namespace worldtest {
namespace {

// Built once and kept for the whole run, so the pointer handed out by WithPlayer stays valid. The
// index is the item type: 0 is red, 1 is blue, and there is no entry for type 3.
Orvane::Application::Settings::CharacterSettings& TestColours() {
  static Orvane::Application::Settings::CharacterSettings settings = [] {
    Orvane::Application::Settings::CharacterSettings s;
    s.collectableColors = {engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1)};
    return s;
  }();
  return settings;
}
Orvane::Application::Settings::CharacterSettings* WithPlayer() { return &TestColours(); }

TEST_F(TriggersTest, ColourTriggersTakeThePlayersColourWhenEnabledAndWhenAPlayerIsSpawned) {
  UseShippedContent();
  // The source is a static function pointer shared by all triggers. Null stands for no player, so
  // the gate instantiated next keeps the colour it has.
  BaseColorTrigger::SetPlayerSettingsSource(nullptr);  // no player yet
  auto& early = static_cast<BaseColorTrigger&>(Instantiate("World/Gates/gate.1"));
  const engine::Color before = early.currentColor;
  BaseColorTrigger::SetPlayerSettingsSource(&WithPlayer);
  EXPECT_EQ(early.currentColor, before) << "nothing changes until a player is spawned";
  Orvane::Application::Events::PlayerSpawned.Call();
  // A gate that was enabled before there was a player catches up through the event: it is of type
  // 1, so it turns blue.
  EXPECT_EQ(early.currentColor, engine::Color(0, 0, 1, 1));
  // This item finds the player as soon as it is enabled and needs no event; being of type 0 it
  // turns red.
  auto& late = static_cast<BaseColorTrigger&>(Instantiate("World/Items/item.0"));
  EXPECT_EQ(late.currentColor, engine::Color(1, 0, 0, 1)) << "enabled with a player present";
  // The source outlives the test, so it is cleared to keep later tests from seeing a player.
  BaseColorTrigger::SetPlayerSettingsSource(nullptr);
}

TEST_F(TriggersTest, AColourTypeThePlayerLacksFailsAndKeepsTheColourShown) {
  UseShippedContent();
  // Cleared before the gate is made: with the player already set, the gate would look for its
  // colour when enabled, and the failure would not come from the call under test.
  BaseColorTrigger::SetPlayerSettingsSource(nullptr);
  auto& gate = static_cast<BaseColorTrigger&>(Instantiate("World/Gates/gate.3"));
  const engine::Color before = gate.currentColor;
  BaseColorTrigger::SetPlayerSettingsSource(&WithPlayer);
  try {
    gate.TryChangeColor();
    ADD_FAILURE() << "type 3 has no colour";
  } catch (const std::exception& e) {
    // Compares the whole message, which ends with the missing type, so any change of wording has
    // to be made here too.
    EXPECT_STREQ(e.what(), "Character settings doesn't have color for collected type: 3");
  }
  // The colour has to be looked up before anything is written, so that a failed lookup leaves the
  // gate as it was.
  EXPECT_EQ(gate.currentColor, before);
  BaseColorTrigger::SetPlayerSettingsSource(nullptr);
}

}  // namespace
}  // namespace worldtest
