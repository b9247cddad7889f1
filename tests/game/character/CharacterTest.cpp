// The runner's rules on a player of its own: steering and movement limits, headings, fill and
// growth with their events, jumps, landings, footsteps, the triggers' throttles and the loss.

#include <gmock/gmock.h>

#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/CharacterPart.h"
#include "game/world/Triggers.h"
#include "tests/game/character/CharacterFixture.h"

namespace charactertest {
namespace {

using ::testing::ElementsAre;
using Orvane::Application::Entities::ChangeColorTrigger;
using Orvane::Application::Entities::Character;
using Orvane::Application::Entities::CharacterFoot;
using Orvane::Application::Entities::CollectableColorTrigger;
using Orvane::Application::Entities::Interactable;
using Orvane::Application::Entities::ObstacleTrigger;
using Orvane::Application::Entities::SpringboardTrigger;

// The tests call the player's handlers directly and then read its fields, its body and the
// journal. That leaves the fixture's Frames for the cases that depend on time or on real contact
// with the floor.
class CharacterTest : public CharacterFixture {
 protected:
  template <class T>
  T& Trigger(const char* name, const engine::Vector3& at = {0, 0, 50}) {
    // The default place is 50 m ahead of the origin, so a sphere of radius 0.5 does not overlap a
    // player made there, and the contact comes from the test's own call.
    engine::GameObject& object = world.CreateObject(name);
    object.SetLayer(engine::Layers::NameToLayer("Interactable"));
    object.transform().SetPosition(at);
    engine::SphereCollider& sphere = object.AddComponent<engine::SphereCollider>(0.5f);
    sphere.SetTrigger(true);
    return object.AddComponent<T>();
  }
};

TEST_F(CharacterTest, SteeringAndTheVerticalStepAreClamped) {
  MakePlayer();
  struct OffsetCase {
    float value, stored;
  };
  // The offset is held to 3 on either side: 5 is stored as 3 and -3.5 as -3, while 3 itself
  // passes.
  for (const OffsetCase c : {OffsetCase{5, 3}, {-3.5f, -3}, {1.25f, 1.25f}, {3, 3}}) {
    player->SetTargetOffset(c.value);
    EXPECT_FLOAT_EQ(player->targetOffset, c.stored) << c.value;
  }
  struct FallCase {
    float previous, wanted, commanded;
  };
  // Speed may drop by at most 0.8 per call, measured from the previous commanded value: from -2 a
  // wanted -20 becomes -2.8, and from 10 a wanted 0 becomes 9.2. A drop of exactly 0.8 (-5 to
  // -5.8) passes, as does the small rise to 0.5.
  for (const FallCase c : {FallCase{-2, -20, -2.8f}, {0, 0.5f, 0.5f}, {10, 0, 9.2f}, {-5, -5.8f, -5.8f}}) {
    player->previousVelocityRaw.y = c.previous;
    engine::Vector3 raw(0, c.wanted, 0);
    player->ClampAccelerationY(raw);
    EXPECT_FLOAT_EQ(raw.y, c.commanded) << c.previous << " -> " << c.wanted;
  }
  struct FlyCase {
    float velocity, factor;
  };
  // The factor is the vertical speed over 10, held to -1..1, so -2.5 gives -0.25. A tiny speed
  // counts as none: 0.004 must give 0 and not 0.0004, which the tolerance of 1e-6 tells apart.
  for (const FlyCase c : {FlyCase{5, 0.5f}, {0.004f, 0}, {12, 1}, {-20, -1}, {-2.5f, -0.25f}}) {
    body->SetVelocity({0, c.velocity, 0});
    EXPECT_NEAR(player->GetCurrentFlyFactor(), c.factor, 1e-6f) << c.velocity;
  }
}

TEST_F(CharacterTest, TheHeadingFollowsTheTrackDirection) {
  MakePlayer();
  struct Case {
    engine::Vector3 direction;
    float degrees;
  };
  // Degrees are measured from +Z towards +X, so (1, 0, 1) gives 45. Straight back must come out as
  // +180, not -180.
  for (const Case c : {Case{{-1, 0, 0}, -90}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{0, 0, 1}, 0}, {{1, 0, 1}, 45}}) {
    player->currentDirection = c.direction;
    EXPECT_NEAR(player->GetRotationYRelativeForward(), c.degrees, 1e-3f);
  }
}

TEST_F(CharacterTest, FillIsRoundedToThousandthsAndClamped) {
  MakePlayer();
  struct Case {
    float value, stored;
  };
  // Rounding comes with the clamp so that a sum a hair off 1 still counts as full. 0.0004 rounds
  // down to 0 and 0.2346 up to 0.235.
  for (const Case c : {Case{0.8f + 0.2f, 1.0f}, {0.1f - 0.2f, 0}, {1.7f, 1}, {0.0004f, 0}, {0.2346f, 0.235f}}) {
    player->SetCurrentFill(c.value);
    EXPECT_FLOAT_EQ(player->GetCurrentFill(), c.stored) << c.value;
  }
  // 0.8 + 0.2 is exactly full: the next own-colour item grows the runner.
  player->SetCurrentFill(0.8f);
  player->GrowthIncrease();
  EXPECT_FALSE(player->IsFillIncreasePossible());
}

TEST_F(CharacterTest, GrowthAndFillRaiseTheirEventsInOrder) {
  MakePlayer();
  struct Case {
    const char* what;
    int growth;
    float fill;
    bool increase;
    int growthAfter;
    float fillAfter;
    std::vector<std::string> events;
  };
  // A step of fill and a step of growth never share a call. Draining 0.1 stops at 0 and keeps
  // growth 2; only the next blow, on an empty runner, shrinks it to 1. The update event carries
  // the new growth and comes before the increase or decrease event.
  const Case cases[] = {
      {"fill up", 1, 0.4f, true, 1, 0.6f, {"PlayerFillIncreased"}},
      {"grow when full", 1, 1.0f, true, 2, 0.0f, {"PlayerGrowthUpdated 2", "PlayerGrowthIncreased"}},
      {"drain", 2, 0.1f, false, 2, 0.0f, {"PlayerFillDecreased"}},
      {"shrink when empty", 2, 0.0f, false, 1, 0.0f, {"PlayerGrowthUpdated 1", "PlayerGrowthDecreased"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->currentGrowth = c.growth;
    player->SetCurrentFill(c.fill);
    // Cleared after the setup, so only what the growth call raises is compared.
    journal.clear();
    if (c.increase) {
      player->GrowthIncrease();
    } else {
      player->GrowthDecrease();
    }
    EXPECT_EQ(player->GetCurrentGrowth(), c.growthAfter);
    EXPECT_FLOAT_EQ(player->GetCurrentFill(), c.fillAfter);
    EXPECT_EQ(journal, c.events);
  }
  // Growth n scales the body to 0.7 + 0.3 n of its size at creation.
  EXPECT_EQ(player->DefineScalePerGrowth(0), engine::Vector3(0.7f, 0.7f, 0.7f));
  EXPECT_EQ(player->DefineScalePerGrowth(3), engine::Vector3(1.6f, 1.6f, 1.6f));
}

TEST_F(CharacterTest, AnEmptyRunnerAtGrowthZeroLosesOnTheNextBlowAndFallsApart) {
  MakePlayer();
  StartRun();
  player->currentGrowth = 0;
  player->SetCurrentFill(0);
  journal.clear();
  player->GrowthDecrease();
  // The loss replaces the shrink: no growth event is raised beside it.
  EXPECT_THAT(journal, ElementsAre("PlayerLosed"));
  EXPECT_TRUE(player->GetStateMachine().IsState<Character::Losed>());
  EXPECT_FALSE(player->isAlive);
  EXPECT_FLOAT_EQ(player->GetCurrentSpeedFactor(), 0);
  // With a kinematic body and its collider off, the runner's own capsule no longer takes part in
  // the physics.
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(player->collider->enabled());
}

TEST_F(CharacterTest, AJumpWhileFallingGivesTheJumpSpeedAtOnce) {
  MakePlayer({0, 10, 0});
  body->SetVelocity({1, -5, 2});
  player->Jump(10);
  // The jump speed replaces the fall instead of adding to it, which would give 10 - 5 = 5; x and z
  // are kept.
  EXPECT_EQ(body->velocity(), engine::Vector3(1, 10, 2));
  // The fall clamp measures from this value, so it has to follow the jump: from 10, a wanted 0
  // then becomes 9.2.
  EXPECT_FLOAT_EQ(player->previousVelocityRaw.y, 10);
}

TEST_F(CharacterTest, LandingIsReportedOnceAndFootstepsOncePerFoot) {
  Floor();
  MakePlayer({0, 0.6f, 0});
  StartRun();
  // Half a second covers the drop from 0.6 m and leaves frames standing on the floor, which must
  // not report the landing again.
  Frames(30);
  EXPECT_TRUE(player->isGrounded);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "PlayerGrounded"), 1);

  // Two feet entering the ground in one frame: two footsteps.
  engine::GameObject& floor = *world.Find("Floor");
  CharacterFoot* feet[2];
  for (CharacterFoot*& foot : feet) {
    engine::GameObject& object = world.CreateObject("Foot", &player->transform());
    foot = &object.AddComponent<CharacterFoot>();
  }
  journal.clear();
  // No frame runs between the two calls, so a limit shared by both feet would swallow the second
  // footstep.
  for (CharacterFoot* foot : feet) foot->OnTriggerEnter(*floor.GetComponent<engine::Collider>());
  EXPECT_THAT(journal, ElementsAre("PlayerFootstepOccurred", "PlayerFootstepOccurred"));
}

TEST_F(CharacterTest, GatesAndSpringboardsAreThrottled) {
  Floor();
  MakePlayer({0, 0.6f, 0});
  StartRun();
  Frames(120);  // past the first second of game and real time
  auto& blue = Trigger<ChangeColorTrigger>("Blue");
  blue.itemType = 1;
  auto& pink = Trigger<ChangeColorTrigger>("Pink");
  pink.itemType = 2;
  journal.clear();
  player->InteractionWithInteractable(blue);
  Frames(30);  // 0.5 s
  // The second gate comes too soon and is dropped whole: the colour stays 1 and no second event is
  // raised.
  player->InteractionWithInteractable(pink);
  EXPECT_EQ(player->GetCollectedType(), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "PlayerTriggeredChangeColorScreen"), 1);

  auto& springboard = Trigger<SpringboardTrigger>("Springboard");
  journal.clear();
  player->InteractionWithInteractable(springboard);
  Frames(6);  // 0.1 s
  // Still inside the springboard's own pause, so this contact raises nothing and the count stays
  // at 1.
  player->InteractionWithInteractable(springboard);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "PlayerJumpedOnTrampoline"), 1);
  Frames(12);  // the accepted jump lands 0.15 s after its contact
  // 6 + 12 frames are 0.3 s after the first contact, so the jump, due at 0.15 s, has been given
  // and the body is still rising.
  EXPECT_GT(body->velocity().y, 5.0f);
}

TEST_F(CharacterTest, ItemsAndObstaclesRaiseTheirEventsBeforeTheGrowthChange) {
  MakePlayer();
  StartRun();
  auto& item = Trigger<CollectableColorTrigger>("Item");
  item.itemType = 0;
  // A full runner makes the item cause growth, so the journal shows the collect event ahead of
  // both growth events.
  player->SetCurrentFill(1);
  journal.clear();
  player->InteractionWithInteractable(item);
  EXPECT_THAT(journal, ElementsAre("PlayerCollectedRightColor", "PlayerGrowthUpdated 2", "PlayerGrowthIncreased"));

  auto& obstacle = Trigger<ObstacleTrigger>("Obstacle");
  player->currentGrowth = 0;
  player->SetCurrentFill(0);
  journal.clear();
  player->InteractionWithInteractable(obstacle);
  EXPECT_THAT(journal, ElementsAre("PlayerHittedObstackle", "PlayerLosed"));
  // The obstacle's upward push is given even when the same hit loses the run.
  EXPECT_FLOAT_EQ(player->previousVelocityRaw.y, obstacle.jumpForceValue);
}

TEST_F(CharacterTest, AContactWithTheColliderHandledLastIsIgnored) {
  MakePlayer();
  StartRun();
  auto& a = Trigger<CollectableColorTrigger>("A");
  auto& b = Trigger<CollectableColorTrigger>("B");
  engine::Collider& ca = *a.gameObject().GetComponent<engine::Collider>();
  engine::Collider& cb = *b.gameObject().GetComponent<engine::Collider>();
  engine::Collider& ground = *Floor().GetComponent<engine::Collider>();
  // Without this call the first contact with A would be the one only remembered, and the count
  // below would be 2.
  player->OnInteraction(ground);  // the first contact of its life is only remembered
  journal.clear();
  // Only the last handled collider is remembered, not all earlier ones: A, B and A again each
  // count, because B came between, and the final A repeats the one before it. That makes 3.
  for (engine::Collider* c : {&ca, &cb, &ca, &ca}) player->OnInteraction(*c);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "PlayerCollectedRightColor"), 3);
}

}  // namespace
}  // namespace charactertest
