// The runner on the shipped levels, in the whole game: a touch in the menu starts the run, the
// runner follows the track, a drag steers it, and the level ends on the finish screen.

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Transform.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/character/RagdollBone.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/Events.h"
#include "game/flow/LevelsManager.h"
#include "tests/game/character/RunnerGame.h"

namespace runnertest {
namespace {

using Orvane::Application::Entities::Player;
using Orvane::Application::Managers::CharactersManager;
using Orvane::Application::Managers::LevelsManager;
using Kind = engine::PointerEvent::Kind;

class RunnerPlay : public RunnerGame {
 protected:
  static std::string GlobalState() { return Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName(); }
  static bool InMenu() {
    return Orvane::Directors::Director::IsApplicationStartedAndReset() && GlobalState() == "Menu" &&
           Orvane::BaseUIStateMachine::GetInstance().GetPopupsStack().empty();
  }
};

TEST_F(RunnerPlay, ATouchStartsTheRunTheRunnerFollowsTheTrackAndTheLevelEndsOnTheFinishScreen) {
  StartUp();
  ASSERT_TRUE(RunUntil(InMenu, 1200)) << "no menu without a popup: frame " << frame << ", started and reset "
                                      << Orvane::Directors::Director::IsApplicationStartedAndReset();
  Run(6 * 60);  // the first reset's advert placeholder closes on its own after 5 s
  Player* player = CharactersManager::player;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->GetStateMachine().IsState<Player::Idle>());
  // Standing on the start of the track, on the ground.
  EXPECT_NEAR(player->GetDistanceOnPath(), 0.0f, 0.5f);
  EXPECT_TRUE(player->isGrounded);
  const engine::Vector3 start = player->transform().position();

  bool finished = false;
  bool lost = false;
  Orvane::Application::Events::PlayerFinished += Orvane::Event<>::Subscriber::FromClosure([&] { finished = true; });
  Orvane::Application::Events::PlayerLosed += Orvane::Event<>::Subscriber::FromClosure([&] { lost = true; });

  Touch(Kind::Down, kWidth / 2.0f, kHeight / 2.0f);
  Touch(Kind::Up, kWidth / 2.0f, kHeight / 2.0f, 2);
  Run(3);
  EXPECT_EQ(GlobalState(), "Game");
  EXPECT_TRUE(player->IsRunState());
  Run(60);
  EXPECT_GT(player->GetDistanceOnPath(), 5.0f) << "one second of running";
  EXPECT_GT((player->transform().position() - start).Magnitude(), 5.0f);

  // A drag to the right moves the wanted offset and the runner with it.
  const float offsetBefore = player->GetOffsetFromPath();
  Touch(Kind::Down, 400, 900);
  for (int i = 1; i <= 20; ++i) Touch(Kind::Move, 400.0f + 10.0f * static_cast<float>(i), 900, 1 + i);
  Touch(Kind::Up, 600, 900, 22);
  Run(23);
  EXPECT_GT(player->targetOffset, offsetBefore + 1.0f);
  Run(30);
  EXPECT_GT(player->GetOffsetFromPath(), offsetBefore + 0.5f);

  ASSERT_TRUE(RunUntil([&] { return finished || lost; }, 60 * 90)) << "the level never ended";
  std::printf("level ended at frame %lld: %s, distance %.1f, growth %d\n", static_cast<long long>(frame),
              finished ? "finished" : "lost", player->GetDistanceOnPath(), player->GetCurrentGrowth());
  Run(60);
  EXPECT_EQ(GlobalState(), "Finish");
  EXPECT_EQ(Orvane::BaseUIStateMachine::GetInstance().GetCurrentStateName(), "Finish");
  EXPECT_EQ(LevelsManager::IsCurrentLevelSucceed(), finished);
}

TEST_F(RunnerPlay, ALossDropsTheRunnerIntoARagdollThatComesToRestOnTheTrackAndTheLevelStays) {
  StartUp();
  ASSERT_TRUE(RunUntil(InMenu, 1200));
  Run(6 * 60);
  Player* player = CharactersManager::player;
  const int level = LevelsManager::GetCurrentLevelIndex();
  Touch(Kind::Down, kWidth / 2.0f, kHeight / 2.0f);
  Touch(Kind::Up, kWidth / 2.0f, kHeight / 2.0f, 2);
  Run(90);
  ASSERT_TRUE(player->IsRunState());
  player->Lose();
  ASSERT_FALSE(player->ragdollBones.empty());
  for (Orvane::Application::Entities::RagdollBone* bone : player->ragdollBones) {
    EXPECT_FALSE(bone->rigidbody->isKinematic()) << bone->gameObject().name();
  }
  Run(8 * 60);  // the pieces tumble and settle
  const float ground = player->GetPathClosestPoint3D().y;
  for (Orvane::Application::Entities::RagdollBone* bone : player->ragdollBones) {
    SCOPED_TRACE(bone->gameObject().name());
    EXPECT_LT(bone->rigidbody->velocity().Magnitude(), 0.5f);   // at rest
    EXPECT_GT(bone->transform().position().y, ground - 0.2f);  // on the road, not through it
    EXPECT_LT(bone->transform().position().y, ground + 1.5f);
  }
  EXPECT_EQ(GlobalState(), "Finish");
  EXPECT_FALSE(LevelsManager::IsCurrentLevelSucceed());
  EXPECT_EQ(LevelsManager::GetCurrentSavedLevelIndex(), level);  // a loss keeps the level
}

}  // namespace
}  // namespace runnertest
