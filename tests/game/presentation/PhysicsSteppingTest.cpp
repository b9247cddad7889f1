// The world's physics in the whole game: nothing steps it while the application is still
// initialising (the stepping hangs on the per-frame Update, which flows only after the first
// reset), and from then on it is stepped exactly once per frame.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/kernel/Director.h"
#include "tests/game/character/RunnerGame.h"

namespace runnertest {
namespace {

using Orvane::Directors::Director;

class PhysicsStepping : public RunnerGame {};

TEST_F(PhysicsStepping, NoStepBeforeTheFirstResetThenOnePerFrame) {
  StartUp();
  // A ball high above everything, free to fall from the first step on.
  engine::GameObject& ball = world.CreateObject("falling ball");
  ball.transform().SetPosition({0.0f, 500.0f, 0.0f});
  ball.AddComponent<engine::SphereCollider>(0.5f);
  ball.AddComponent<engine::Rigidbody>();

  int initialisingFrames = 0;
  while (!Director::IsApplicationStartedAndReset() && initialisingFrames < 1200) {
    Run(1);
    ++initialisingFrames;
    ASSERT_EQ(physics->stepCount(), 0u) << "physics stepped at initialisation frame " << initialisingFrames;
  }
  ASSERT_TRUE(Director::IsApplicationStartedAndReset()) << "the game never finished starting";
  ASSERT_GT(initialisingFrames, 10) << "start-up is spread over frames, so there were frames to watch";
  EXPECT_FLOAT_EQ(ball.transform().position().y, 500.0f) << "the ball moved while the application initialised";

  Run(30);
  EXPECT_EQ(physics->stepCount(), 30u) << "one step per frame once Update flows";
  EXPECT_LT(ball.transform().position().y, 499.0f) << "half a second of falling";
}

}  // namespace
}  // namespace runnertest
