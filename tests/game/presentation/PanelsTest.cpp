// The streak counter and the remote-parameters panel in the whole game: streak numbers, the
// reset on a wrong colour, the fade after a quiet second, where the number goes, and the info
// button's text before and after the parameters arrive.
#include <string>

#include "engine/core/Transform.h"
#include "framework/entities/Text.h"
#include "framework/kernel/Events.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "framework/entities/Canvas.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"
#include "game/presentation/panels/NotificationCollect.h"
#include "game/presentation/panels/Remote.h"
#include "tests/game/character/RunnerGame.h"

namespace runnertest {
namespace {

using engine::Vector3;
using Orvane::Application::Panels::NotificationCollect;
using Orvane::Application::Panels::Remote;
using Kind = engine::PointerEvent::Kind;

TEST(StreakPlacement, TheNumberSitsBesideTheRunnerByItsScale) {
  struct Row {
    float scale;
    Vector3 direction;
    Vector3 indent;
    float targetScale;
  };
  const Row rows[] = {
      // A big runner (scale 1.5): 1.5 x 0.56 = 0.84 to its right, 2.9 x 0.84 up.
      {1.5f, {0, 0, 1}, {0.84f, 2.436f, 0}, 1.05f},
      // Scale 1 is not big: 0.8 to the right, 2 x 0.8 up.
      {1.0f, {0, 0, 1}, {0.8f, 1.6f, 0}, 0.7f},
      // Running along +X, the right is -Z.
      {1.0f, {1, 0, 0}, {0, 1.6f, -0.8f}, 0.7f},
      {0.5f, {0, 0, 1}, {0.4f, 0.8f, 0}, 0.5f},
      {2.5f, {0, 0, 1}, {1.4f, 4.06f, 0}, 1.2f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scale);
    const Vector3 i = NotificationCollect::Indent(r.scale, r.direction, {0, 0});
    EXPECT_NEAR(i.x, r.indent.x, 1e-4f);
    EXPECT_NEAR(i.y, r.indent.y, 1e-4f);
    EXPECT_NEAR(i.z, r.indent.z, 1e-4f);
    EXPECT_FLOAT_EQ(NotificationCollect::TargetScale(r.scale), r.targetScale);
  }
  // The jitter moves it along the runner's right and up.
  const Vector3 j = NotificationCollect::Indent(1.0f, {0, 0, 1}, {0.05f, -0.1f});
  EXPECT_NEAR(j.x, 0.85f, 1e-4f);
  EXPECT_NEAR(j.y, 1.5f, 1e-4f);
}

class Panels : public RunnerGame {
 protected:
  void StartInPlay() {
    StartUp();
    ASSERT_TRUE(RunUntil([] {
      return Orvane::Directors::Director::IsApplicationStartedAndReset() &&
             Orvane::BaseUIStateMachine::GetInstance().GetPopupsStack().empty() &&
             Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName() == "Menu";
    }, 1200));
    Run(6 * 60);  // the first reset's advert placeholder closes on its own
    engine::GameObject& canvas = Orvane::Managers::CanvasManager::GetCanvas()->gameObject();
    streak = canvas.GetComponentInChildren<NotificationCollect>(true);
    remote = canvas.GetComponentInChildren<Remote>(true);
    ASSERT_NE(streak, nullptr);
    ASSERT_NE(remote, nullptr);
    Touch(Kind::Down, kWidth / 2.0f, kHeight / 2.0f);
    Touch(Kind::Up, kWidth / 2.0f, kHeight / 2.0f, 2);
    RunHeld(30);
    ASSERT_EQ(streak->collectedAmount, 0) << "the runner is held before the first items";
    ASSERT_EQ(Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName(), "Game");
  }
  /// Frames with the runner held still, so that only the test's own events reach the counter.
  void RunHeld(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
      Orvane::Application::Managers::CharactersManager::player->currentSpeedFactor = 0.0f;
      Run(1);
    }
  }
  bool NumberShown() const { return streak->text->gameObject().activeSelf(); }
  std::string Number() const { return streak->text->GetValue(); }

  NotificationCollect* streak = nullptr;
  Remote* remote = nullptr;
};

TEST_F(Panels, RightColourItemsCountUpAndTheNumberFadesASecondAfterTheLast) {
  StartInPlay();
  using Orvane::Application::Events;
  for (const char* expected : {"x1", "x2", "x3"}) {
    Events::PlayerCollectedRightColor.Call();
    EXPECT_EQ(Number(), expected);
    EXPECT_TRUE(NumberShown());
    RunHeld(30);  // half a second between items
  }
  EXPECT_TRUE(NumberShown()) << "half a second after the third";
  RunHeld(30 + static_cast<std::int64_t>(streak->hidingAnimationTime * 60.0f) + 4);
  EXPECT_FALSE(NumberShown()) << "faded out after a quiet second";
  EXPECT_EQ(streak->collectedAmount, 0);
}

TEST_F(Panels, AWrongColourOrAnObstacleEndsTheStreak) {
  StartInPlay();
  using Orvane::Application::Events;
  struct Row {
    const char* name;
    Orvane::Event<>& ends;
  };
  const Row rows[] = {{"a wrong colour", Events::PlayerCollectedWrongColor}, {"an obstacle", Events::PlayerHittedObstackle}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Events::PlayerCollectedRightColor.Call();
    Events::PlayerCollectedRightColor.Call();
    EXPECT_EQ(Number(), "x2");
    r.ends.Call();
    EXPECT_EQ(streak->collectedAmount, 0);
    RunHeld(static_cast<std::int64_t>(streak->hidingAnimationTime * 60.0f) + 4);
    EXPECT_FALSE(NumberShown());
    Events::PlayerCollectedRightColor.Call();
    EXPECT_EQ(Number(), "x1") << "a new streak";
    r.ends.Call();
    RunHeld(30);
  }
}

TEST_F(Panels, TheInfoButtonShowsWhatArrivedOrThatNothingDid) {
  StartInPlay();
  EXPECT_EQ(remote->InfoText(), remote->textReceivedFailed->GetValue());
  EXPECT_EQ(remote->InfoText(), "Remote parameters not received");
  EXPECT_FALSE(remote->isRemoteParametersReceived);
  // Text that is not an object of the panel's members changes nothing.
  Orvane::Events::RemoteParametersReceived.Call(std::string("[1, 2]"));
  EXPECT_FALSE(remote->isRemoteParametersReceived);
  const std::string parameters = R"({"version": "2.4", "rateLevel": 5})";
  Orvane::Events::RemoteParametersReceived.Call(parameters);
  EXPECT_TRUE(remote->isRemoteParametersReceived);
  EXPECT_EQ(remote->version, "2.4");
  EXPECT_EQ(remote->InfoText(), parameters);
  EXPECT_EQ(remote->textVersion->GetValue(), "version 2.4");
  EXPECT_TRUE(remote->textReceivedSucceed->gameObject().activeSelf());
  EXPECT_FALSE(remote->textReceivedFailed->gameObject().activeSelf());
  EXPECT_FALSE(remote->IsShowAvailable()) << "players never see it";
}

}  // namespace
}  // namespace runnertest
