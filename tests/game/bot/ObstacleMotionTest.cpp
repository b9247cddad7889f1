// The bot's foresight of moving obstacles: a bar on a real spinner and a block on a real shifter
// are predicted some seconds ahead, then the world runs those seconds and the prediction must be
// where the obstacle went (either sense of spin, through a start delay and the shifter's pauses).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/bot/ObstacleMotion.h"
#include "game/bot/TrackPlan.h"
#include "game/world/Obstacles.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using Orvane::Application::Bot::Footprint;
using Orvane::Application::Bot::MeasureAcross;
using Orvane::Application::Bot::TrackThing;
using Orvane::Application::Entities::RotatingObstacle;
using Orvane::Application::Entities::ShiftingObstacle;

class ObstacleMotionTest : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  /// A mover 12 m down a straight track along +z, `offset` to the right, with a bar 5 m long as
  /// its child; the bar as the bot sees it.
  template <class T>
  TrackThing Place(float offset, const std::function<void(T&)>& setup) {
    engine::GameObject& mover = world.CreateObject("Mover");
    mover.SetActive(false);
    mover.transform().SetPosition({offset, 0, 12});
    T& obstacle = mover.AddComponent<T>();
    setup(obstacle);
    engine::GameObject& bar = world.CreateObject("Bar", &mover.transform());
    bar.transform().SetLocalScale({5, 1, 1});
    mover.SetActive(true);  // starts moving
    TrackThing t;
    t.object = &bar;
    t.moving = true;
    t.distance = 12;
    t.trackPoint = {0, 0, 12};
    t.side = {1, 0, 0};
    t.forward = {0, 0, 1};
    t.boxHalfSize = {0.5f, 0.2f, 0.2f};
    t.motion.mover = &obstacle;
    return t;
  }

  void Look(TrackThing& t) {
    MeasureAcross(t);
    t.motion.Watch(t.trackPoint, t.side, t.forward);
  }

  void RunFor(float seconds) {
    for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames) Run(1, kFrame);
  }

  // Same rectangle: same centre, and each half axis parallel to (or opposite) the other's.
  static void ExpectSame(const Footprint& predicted, const Footprint& actual) {
    EXPECT_NEAR(predicted.across, actual.across, 0.06f);
    EXPECT_NEAR(predicted.along, actual.along, 0.06f);
    const float lengthProduct = std::hypot(predicted.axisAcross, predicted.axisAlong) *
                                std::hypot(actual.axisAcross, actual.axisAlong);
    const float dot = predicted.axisAcross * actual.axisAcross + predicted.axisAlong * actual.axisAlong;
    EXPECT_NEAR(std::fabs(dot), lengthProduct, 0.02f * lengthProduct + 1e-4f)
        << "predicted axis (" << predicted.axisAcross << ", " << predicted.axisAlong << "), actual ("
        << actual.axisAcross << ", " << actual.axisAlong << ")";
  }
};

TEST_F(ObstacleMotionTest, ASpinningBarIsWhereItWasForeseenInEitherSenseAndAfterItsDelay) {
  struct Case {
    const char* name;
    bool clockwise;
    float delay, watchAt, ahead;
  };
  const Case cases[] = {
      {"clockwise, a quarter second", true, 0.0f, 0.3f, 0.25f},
      {"clockwise, most of a half turn", true, 0.0f, 0.3f, 0.9f},
      {"counter-clockwise, a turn and a half", false, 0.0f, 0.3f, 1.5f},
      {"watched during its start delay", true, 0.5f, 0.2f, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackThing bar = Place<RotatingObstacle>(-1.0f, [&c](RotatingObstacle& o) {
      o.axis = {0, 1, 0};
      o.time = 1.0f;
      o.clockwise = c.clockwise;
      o.delayOnStart = c.delay;
      o.transform().SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
    });
    RunFor(c.watchAt);
    Look(bar);
    const Footprint foreseen = bar.motion.At(bar.footprint, c.ahead);
    RunFor(c.ahead);
    Look(bar);
    ExpectSame(foreseen, bar.footprint);
  }
}

TEST_F(ObstacleMotionTest, AShiftingBlockIsWhereItWasForeseenThroughItsLegsAndPauses) {
  const float aheads[] = {0.2f, 0.6f, 1.0f, 1.7f, 2.9f};  // out, at the far end, back, at home, again
  for (float ahead : aheads) {
    SCOPED_TRACE(testing::Message() << ahead << " s ahead");
    TrackThing block = Place<ShiftingObstacle>(-2.0f, [](ShiftingObstacle& o) {
      o.axis = {1, 0, 0};
      o.moveRange = 3.0f;
      o.time = 0.8f;
      o.pause1 = 0.3f;
      o.pause2 = 0.3f;
      o.delayOnStart = 0.3f;
    });
    RunFor(0.1f);  // still in its start delay
    Look(block);
    const Footprint foreseen = block.motion.At(block.footprint, ahead);
    RunFor(ahead);
    Look(block);
    ExpectSame(foreseen, block.footprint);
  }
}

TEST(Footprint, ClearanceIsTheGapToATurnedRectangle) {
  // A 4 x 1 rectangle turned a quarter: 1 wide across, 4 long along.
  const Footprint f{1.0f, 0.0f, 0.0f, 2.0f, -0.5f, 0.0f};
  struct Case {
    float across, along, expected;
  };
  const Case cases[] = {{1.0f, 0.0f, 0.0f}, {1.4f, 1.9f, 0.0f}, {2.5f, 0.0f, 1.0f}, {1.0f, 3.0f, 1.0f},
                        {2.5f, 3.0f, std::hypot(1.0f, 1.0f)}};
  for (const Case& c : cases) {
    EXPECT_NEAR(f.Clearance(c.across, c.along), c.expected, 1e-5f) << c.across << ", " << c.along;
  }
  EXPECT_NEAR(f.Reach(), std::hypot(0.5f, 2.0f), 1e-5f);
}

}  // namespace
}  // namespace worldtest
