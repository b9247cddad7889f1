// The bot's view of the track and its choice of offset: the window follows the player without
// rescanning, moving obstacles are followed, and the chosen offset eats the player's colour and
// keeps clear of everything else.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bot/Steering.h"
#include "game/bot/TrackPlan.h"

namespace Orvane::Application::Bot {
namespace {

// Sizes are half extents, width across the track before length along it. The default colour 0 is
// the runner's own wherever the SteeringInput keeps its default colour. No object is set, so a
// test that needs one fills it in afterwards.
TrackThing Thing(ThingKind kind, float distance, float offset, std::int32_t color = 0, float halfWidth = 0.3f,
                 float halfLength = 0.3f) {
  TrackThing t;
  t.halfLength = halfLength;
  t.kind = kind;
  t.distance = distance;
  t.offset = offset;
  t.colorType = color;
  t.halfWidth = halfWidth;
  return t;
}

TEST(TrackPlan, TheWindowMovesWithThePlayer) {
  TrackPlan plan;
  // Handed over out of order (30, 10, 20, 45), while the windows below are expected in rising
  // distance.
  plan.Reset({Thing(ThingKind::Item, 30, 0), Thing(ThingKind::Item, 10, 0), Thing(ThingKind::Obstacle, 20, 0),
              Thing(ThingKind::Gate, 45, 0)});
  struct Case {
    float from, to;
    std::vector<float> distances;
  };
  // The order of the cases matters, because they share one plan: the near end climbs from 0 to 50,
  // then falls back to 0. Each thing reaches 0.3 beyond its middle, so the one at 10 ends at 10.3
  // and is gone from a window starting at 11.
  const Case cases[] = {
      {0, 15, {10}}, {5, 31, {10, 20, 30}}, {11, 40, {20, 30}}, {31, 100, {45}}, {50, 60, {}},
      {0, 25, {10, 20}},  // the player went back (a new run): from the start again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " .. " << c.to);
    std::vector<float> got;
    for (const TrackThing& t : plan.Window(c.from, c.to)) got.push_back(t.distance);
    EXPECT_EQ(got, c.distances);
  }
  // A thing six metres long is still in the window when its middle has gone by.
  plan.Reset({Thing(ThingKind::LoseZone, 10, 0, 0, 2.0f, 3.0f), Thing(ThingKind::Item, 30, 0)});
  std::vector<float> got;
  // The zone spans 7 to 13, so a window starting at 12 still holds it although its middle, 10,
  // lies before the start.
  for (const TrackThing& t : plan.Window(12, 40)) got.push_back(t.distance);
  EXPECT_EQ(got, (std::vector<float>{10, 30}));
}

TEST(TrackPlan, AMovingObstacleIsFollowedAcrossTheTrack) {
  engine::World world;
  engine::GameObject& bar = world.CreateObject("bar");
  TrackThing t = Thing(ThingKind::Obstacle, 12, 0);
  t.moving = true;
  t.object = &bar;
  t.trackPoint = {0, 0, 12};
  t.side = {1, 0, 0};
  TrackPlan plan;
  // The plan gets a copy of the thing, so the result has to be read from things(). The bar moves
  // only after this, which leaves Follow as the one step that can change the offset from 0.
  plan.Reset({t});
  bar.transform().SetPosition({-1.5f, 0.4f, 12.3f});
  plan.Follow();
  EXPECT_FLOAT_EQ(plan.things()[0].offset, -1.5f);
  // The bar stands at z 12.3, yet the distance stays 12: only the sideways part, -1.5 along side,
  // is taken over.
  EXPECT_FLOAT_EQ(plan.things()[0].distance, 12.0f);
}

TEST(Steering, TheChosenOffsetEatsTheOwnColourAndKeepsClearOfTheRest) {
  const SteeringSettings settings;
  struct Case {
    const char* name;
    std::vector<TrackThing> things;
    float targetOffset;
    float expectedMin, expectedMax;
  };
  // The ranges follow from the edges. A foreign item 0.3 to either side must be missed by 0.75,
  // and a zone of half width 1 by 1.45, both 0.45 beyond the edge. The obstacle at 2 covers 1.4 to
  // 2.6 and so bars the item behind it, leaving the one at -2.
  const Case cases[] = {
      {"nothing ahead: keep going where heading", {}, 1.0f, 0.99f, 1.01f},
      {"an item of the own colour", {Thing(ThingKind::Item, 6, 2)}, 0.0f, 1.6f, 2.4f},
      {"an item of another colour in the way", {Thing(ThingKind::Item, 6, 0, 1)}, 0.0f, 0.75f, 9.0f},
      {"an obstacle in front of an own item",
       {Thing(ThingKind::Obstacle, 4, 2, 0, 0.6f), Thing(ThingKind::Item, 8, 2), Thing(ThingKind::Item, 8, -2)},
       0.0f, -2.4f, -1.6f},
      {"a lose zone beats a row of own items",
       {Thing(ThingKind::LoseZone, 5, 0, 0, 1.0f), Thing(ThingKind::Item, 5, 0), Thing(ThingKind::Item, 6, 0),
        Thing(ThingKind::Item, 7, 0)},
       0.0f, 1.45f, 9.0f},
      {"a long lose zone counts while the runner is beside it, its middle passed",
       {Thing(ThingKind::LoseZone, -2, -2, 0, 2.0f, 3.0f), Thing(ThingKind::Item, 1, -2), Thing(ThingKind::Item, 2, -2),
        Thing(ThingKind::Item, 3, -2)},
       2.0f, 0.4f, 2.8f},
      {"a springboard is taken for a long lose zone whose near end is within reach",
       {Thing(ThingKind::Springboard, 2, -2, 0, 0.5f), Thing(ThingKind::LoseZone, 19, 0, 0, 4.0f, 3.0f)}, 0.0f, -2.4f,
       -1.6f},
      {"the nearer of two own items wins", {Thing(ThingKind::Item, 3, -1.5f), Thing(ThingKind::Item, 20, 1.5f)}, 0.0f,
       -1.9f, -1.1f},
      {"a springboard before a lose zone across the road is the way over it",
       {Thing(ThingKind::Springboard, 4, -2, 0, 0.5f), Thing(ThingKind::LoseZone, 12, 0, 0, 4.0f)}, 0.0f, -2.4f, -1.6f},
      {"a springboard with nothing to jump is no reason to move", {Thing(ThingKind::Springboard, 4, -2, 0, 0.5f)}, 0.0f,
       -0.01f, 0.01f},
      {"a gate of the own colour is no reason to move", {Thing(ThingKind::Gate, 5, 0, 0, 1.0f)}, 0.0f, -0.01f, 0.01f},
      {"things past the look-ahead do not count", {Thing(ThingKind::Item, 40, 2)}, 0.0f, -0.01f, 0.01f},
      {"things passed do not count", {Thing(ThingKind::Item, -3, 2)}, 0.0f, -0.01f, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteeringInput input;
    input.targetOffset = c.targetOffset;
    const float offset = ChooseOffset(input, c.things, settings);
    // An expectedMax of 9 is a marker, not a bound: the thing sits in the middle, so passing it
    // left or right is equally good and only the size of the offset is checked.
    if (c.expectedMax == 9.0f) {
      EXPECT_GE(std::fabs(offset), c.expectedMin);  // either side
    } else {
      EXPECT_GE(offset, c.expectedMin);
      EXPECT_LE(offset, c.expectedMax);
    }
    // Holds for every case, and is the only upper limit for those marked as either side.
    EXPECT_LE(std::fabs(offset), settings.trackHalfWidth + 1e-4f);
  }
}

TEST(Steering, AnEatenItemNoLongerCounts) {
  engine::World world;
  engine::GameObject& item = world.CreateObject("item");
  TrackThing t = Thing(ThingKind::Item, 5, 2);
  t.object = &item;
  const std::vector<TrackThing> things = {t};
  // Shows the pull towards 2 first, so that the 0 below can only come from the item being switched
  // off. The vector stays the same; its copy of the thing still points at the item.
  EXPECT_GT(ChooseOffset({}, things, {}), 1.5f);
  item.SetActive(false);
  EXPECT_FLOAT_EQ(ChooseOffset({}, things, {}), 0.0f);
}

}  // namespace
}  // namespace Orvane::Application::Bot
