// The follow camera in the whole game: the framing of each phase, a framing tween restarted by a
// newer one (its delay counted again), and the sideways drift held to its limit.
#include <cmath>

#include "engine/core/Transform.h"
#include "framework/scenes/CameraManager.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/presentation/entities/CameraMain.h"
#include "tests/game/character/RunnerGame.h"

namespace runnertest {
namespace {

using engine::Vector3;
using Orvane::Application::Entities::CameraMain;
using Orvane::Application::Entities::Player;
using Orvane::Application::Managers::CharactersManager;
using Kind = engine::PointerEvent::Kind;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraPlay : public RunnerGame {
 protected:
  static bool InMenu() {
    return Orvane::Directors::Director::IsApplicationStartedAndReset() &&
           Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName() == "Menu" &&
           Orvane::BaseUIStateMachine::GetInstance().GetPopupsStack().empty();
  }
  void StartInMenu() {
    StartUp();
    ASSERT_TRUE(RunUntil(InMenu, 1200));
    Run(6 * 60);  // the first reset's advert placeholder closes on its own
    rig = dynamic_cast<CameraMain*>(Orvane::Managers::CameraManager::GetCamera());
    ASSERT_NE(rig, nullptr) << "the main camera template is the follow camera";
    ASSERT_NE(CharactersManager::player, nullptr);
  }
  Vector3 Framing() const { return rig->camera->transform().localPosition(); }

  CameraMain* rig = nullptr;
};

TEST_F(CameraPlay, EachPhaseHasItsFraming) {
  StartInMenu();
  const auto& s = CameraMain::GetSettings();
  ExpectNear(Framing(), s.menu.position, 1e-4f);
  EXPECT_TRUE(rig->GetStateMachine().IsState<CameraMain::Menu>());
  Touch(Kind::Down, kWidth / 2.0f, kHeight / 2.0f);
  Touch(Kind::Up, kWidth / 2.0f, kHeight / 2.0f, 2);
  Run(3);
  EXPECT_TRUE(rig->GetStateMachine().IsState<CameraMain::Game>());
  // Entering play glides to the smallest runner's framing, whatever the growth (only growth
  // changes move it on); the first items lie further ahead than this glide takes.
  Run(static_cast<std::int64_t>((s.game.minParameters.delay + s.game.minParameters.time) * 60.0f) + 5);
  ExpectNear(Framing(), s.game.minParameters.position, 0.05f);
  // Each growth change in play glides to that growth's framing.
  Orvane::Application::Events::PlayerGrowthUpdated.Call(4);
  Run(static_cast<std::int64_t>((s.game.delay + s.game.time) * 60.0f) + 5);
  ExpectNear(Framing(), s.game.GetTweenPosition(4), 0.05f);
  // A growth change outside play changes nothing.
  Orvane::BaseGlobalStateMachine::GetInstance().ChangeState<Orvane::Application::Controllers::GlobalStateMachine::Finish>();
  Run(static_cast<std::int64_t>((s.finish.delay + s.finish.time) * 60.0f) + 5);
  ExpectNear(Framing(), s.finish.position, 0.05f);
  Orvane::Application::Events::PlayerGrowthUpdated.Call(1);
  Run(90);
  ExpectNear(Framing(), s.finish.position, 1e-4f);
}

TEST_F(CameraPlay, ANewFramingTweenReplacesTheRunningOneAndWaitsItsOwnDelay) {
  StartInMenu();
  const Vector3 start = Framing();
  const Vector3 first{0, 12, -20}, second{0, 3, -4};
  rig->TweenCameraParameters(1.0f, 0.0f, first, {30, 0, 0});
  Run(30);  // half way
  const Vector3 midway = Framing();
  EXPECT_GT((midway - start).Magnitude(), 0.5f);
  rig->TweenCameraParameters(1.0f, 0.5f, second, {10, 0, 0});
  Run(25);  // within the new delay: the old tween no longer moves the camera
  ExpectNear(Framing(), midway, 1e-4f);
  Run(70);
  ExpectNear(Framing(), second, 1e-3f);
  ExpectNear(rig->camera->transform().localEulerAngles(), {10, 0, 0}, 0.05f);
}

TEST_F(CameraPlay, TheRigDriftsWithThePlayerNoFurtherThanTheLimit) {
  StartInMenu();
  Player& player = *CharactersManager::player;
  const float limit = CameraMain::GetSettings().horizontalMoveLimit;
  // The runner 5 units to the side of the track.
  const Vector3 side = engine::Quaternion::Euler(0, 90, 0) * player.GetCurrentDirection();
  player.transform().SetPosition(player.transform().position() + side * 5.0f);
  Vector3 drift;
  const Vector3 focal = player.CalculatePathFocalPoints(drift, limit);
  EXPECT_NEAR(drift.Magnitude(), limit, 1e-3f);
  const float before = Vector3::Dot(rig->transform().position() - focal, side);
  Run(1);
  const float after1 = Vector3::Dot(rig->transform().position() - focal, side);
  EXPECT_GT(after1, before) << "it starts drifting";
  EXPECT_LT(after1 - before, 0.5f) << "by a fraction per frame";
  Run(300);
  Player& still = *CharactersManager::player;
  Vector3 h;
  const Vector3 f = still.CalculatePathFocalPoints(h, limit);
  const float settled = Vector3::Dot(rig->transform().position() - f, side);
  EXPECT_LE(settled, limit + 0.05f);
  EXPECT_GT(settled, limit * 0.8f);
}

}  // namespace
}  // namespace runnertest
