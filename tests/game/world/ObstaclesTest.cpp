// Moving obstacles over time, and the randomizers' choices.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/entities/Node.h"
#include "game/world/Obstacles.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using Orvane::Application::Entities::ObjectRandomizer;
using Orvane::Application::Entities::RotatingObstacle;
using Orvane::Application::Entities::ShiftingObstacle;

// Obstacles are switched on by Obstacle() and then advanced in fixed frames by RunTo(), so the
// tests can work out where one should be at a given time.
class ObstaclesTest : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // The object is inactive while `setup` fills in the fields, so the motion starts with the test's
  // values and not the defaults. `setup` is a plain function pointer: the lambdas passed in cannot
  // capture, and T has to be named at the call.
  template <class T>
  T& Obstacle(void (*setup)(T&)) {
    engine::GameObject& object = world.CreateObject("Obstacle");
    object.SetActive(false);
    T& obstacle = object.AddComponent<T>();
    setup(obstacle);
    object.SetActive(true);  // starts moving
    return obstacle;
  }
  // Frames until `seconds` of game time have passed since the obstacle started.
  void RunTo(float seconds) {
    // `seconds` counts from the start and not from the previous call; a time already reached runs
    // no frames. The small allowance stops rounding in the sum of sixtieths from adding one frame
    // too many.
    while (elapsed_ < seconds - 1e-4f) {
      Run(1, kFrame);
      elapsed_ += kFrame;
    }
  }
  // The heading of the object's forward about Y, in degrees 0..360.
  static float Heading(const engine::Transform& t) {
    const engine::Vector3 f = t.localRotation() * engine::Vector3::Forward();
    // With x first, the angle is 0 along +z and 90 along +x. The factor turns radians into
    // degrees, and a negative result such as -90 becomes 270.
    float a = std::atan2(f.x, f.z) * 57.29578f;
    return a < 0 ? a + 360.0f : a;
  }

 private:
  // Counts only the frames run by RunTo; a direct call of Run() does not move it.
  float elapsed_ = 0;
};

// The shorter way round between two headings: 359 and 1 differ by 358, which gives 2. The fmod
// lets the expected angle grow past a full turn, as in start + 1440 after four seconds.
float AngleGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST_F(ObstaclesTest, ASpinnerWithHalfTurnsOfHalfASecondTurnsOncePerSecond) {
  auto& spinner = Obstacle<RotatingObstacle>([](RotatingObstacle& o) {
    o.axis = {0, 1, 0};
    o.time = 0.5f;
  });
  // Measuring starts a few frames in, so the exact frame in which the motion begins does not
  // matter.
  RunTo(0.1f);  // under way
  const float start = Heading(spinner.transform());
  // A quarter turn every quarter second, on and on: the loops add up rather than restart.
  const float after[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.25f, 4.0f};
  for (float t : after) {
    RunTo(0.1f + t);
    // One frame turns the spinner by 360 / 60 = 6 degrees, so half a degree of tolerance still
    // catches a single lost frame at the joins between loops.
    EXPECT_LT(AngleGap(Heading(spinner.transform()), start + 360.0f * t), 0.5f) << t << " s later";
  }
}

TEST_F(ObstaclesTest, CounterClockwiseTurnsTheOtherWay) {
  auto& spinner = Obstacle<RotatingObstacle>([](RotatingObstacle& o) {
    o.axis = {0, 1, 0};
    o.time = 1.0f;
    o.clockwise = false;
  });
  RunTo(0.1f);
  const float start = Heading(spinner.transform());
  RunTo(0.6f);
  // A half turn takes 1 s here, so the half second between the two readings is 90 degrees,
  // subtracted because the direction is reversed.
  EXPECT_LT(AngleGap(Heading(spinner.transform()), start - 90.0f), 0.5f);
}

TEST_F(ObstaclesTest, ARandomDirectionIsDrawnAtEveryStartAFixedOneIsKept) {
  // A fixed seed makes the draws the same on every run.
  engine::Random::Seed(7);
  auto& random = Obstacle<RotatingObstacle>([](RotatingObstacle& o) { o.randomRotationDirection = true; });
  auto& fixed = Obstacle<RotatingObstacle>([](RotatingObstacle& o) { o.clockwise = false; });
  int clockwise = 0;
  // Switching the object off and on is a new start, and the direction drawn is read back from
  // `clockwise`. The bounds of 5 and 35 out of 40 only rule out a draw that is stuck, or nearly
  // stuck, on one side.
  for (int i = 0; i < 40; ++i) {
    random.gameObject().SetActive(false);
    random.gameObject().SetActive(true);
    fixed.gameObject().SetActive(false);
    fixed.gameObject().SetActive(true);
    clockwise += random.clockwise ? 1 : 0;
    EXPECT_FALSE(fixed.clockwise);
  }
  EXPECT_GT(clockwise, 5);
  EXPECT_LT(clockwise, 35);
}

TEST_F(ObstaclesTest, AShifterSweepsItsRangeAndBackOncePerSecond) {
  auto& shifter = Obstacle<ShiftingObstacle>([](ShiftingObstacle& o) {
    o.axis = {1, 0, 0};
    o.moveRange = 2;
    o.time = 0.5f;
    o.transform().SetLocalPosition({1, 0, 5});
  });
  // The motion begins at the tween step after the enable: within one frame of the start.
  const auto at = [](float t) { return t <= 0 ? 1.0f : 1.0f + (1.0f - std::cos(3.14159265f * std::fmod(t, 1.0f) * 2)); };
  // Eased in and out: halfway along at a quarter second, at the far end at half a second.
  const float times[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 2.25f};
  for (float t : times) {
    RunTo(t);
    const float x = shifter.transform().localPosition().x;
    // The motion may lag by up to a frame, so x has to lie between the expected positions of this
    // frame and the one before. Min and max are needed because x falls on the way back, which
    // makes the earlier position the larger one.
    const float a = at(t - kFrame), b = at(t);
    EXPECT_GE(x, std::min(a, b) - 1e-3f) << "at " << t << " s";
    EXPECT_LE(x, std::max(a, b) + 1e-3f) << "at " << t << " s";
    // The axis is x alone, so the starting z must stay as it was set.
    EXPECT_FLOAT_EQ(shifter.transform().localPosition().z, 5.0f);
  }
}

TEST_F(ObstaclesTest, AShifterRestsAtEachEndForItsPauses) {
  auto& shifter = Obstacle<ShiftingObstacle>([](ShiftingObstacle& o) {
    o.axis = {0, 0, 1};
    o.moveRange = 4;
    o.time = 0.5f;
    // The first pause is spent at the far end and the second back home. With the delay, the
    // obstacle waits until 0.5 s, moves out until 1.0, rests until 1.5, returns by 2.0 and rests
    // until 2.25.
    o.pause1 = 0.5f;
    o.pause2 = 0.25f;
    o.delayOnStart = 0.5f;
  });
  // This frame is not counted by RunTo, so the obstacle is one frame further on than the times
  // below. They are chosen far enough inside each rest for that not to matter.
  Run(1, kFrame);
  RunTo(0.45f);
  EXPECT_FLOAT_EQ(shifter.transform().localPosition().z, 0.0f) << "still waiting to start";
  const float at[] = {1.1f, 1.4f};  // resting at the far end (0.5 + 0.5 .. 0.5 + 1.0)
  for (float t : at) {
    RunTo(t);
    EXPECT_NEAR(shifter.transform().localPosition().z, 4.0f, 0.02f) << "at " << t << " s";
  }
  RunTo(2.1f);  // back home and resting (2.0 .. 2.25)
  EXPECT_NEAR(shifter.transform().localPosition().z, 0.0f, 0.02f);
}

TEST_F(ObstaclesTest, AnObjectRandomizerWithOneNodeAlwaysShowsIt) {
  engine::GameObject& root = world.CreateObject("Variants");
  root.SetActive(false);
  engine::GameObject& only = world.CreateObject("Only", &root.transform());
  auto& node = only.AddComponent<Orvane::Entities::Node>();
  auto& randomizer = root.AddComponent<ObjectRandomizer>();
  randomizer.nodes.push_back(engine::ComponentRef<Orvane::Entities::Node>(&node));
  for (int i = 0; i < 5; ++i) {
    // The node is hidden before each round, so finding it active proves that enabling the
    // randomizer showed it. Switching the root off at the end makes the next round a new enable.
    node.Deactivate();
    root.SetActive(true);
    EXPECT_TRUE(only.activeSelf());
    root.SetActive(false);
  }
}

TEST_F(ObstaclesTest, AnEmptyRandomizerFailsWhenEnabled) {
  engine::GameObject& root = world.CreateObject("Variants");
  root.SetActive(false);
  root.AddComponent<ObjectRandomizer>();
  // With no node to choose from, the exception passes out of SetActive to whoever enabled the
  // object.
  EXPECT_THROW(root.SetActive(true), std::out_of_range);
}

}  // namespace
}  // namespace worldtest
