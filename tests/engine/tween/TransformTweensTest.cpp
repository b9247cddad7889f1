/*
 * Drives tweens on a Transform's position, rotation and scale, and on plain values, by stepping a
 * TweenEngine by hand and comparing the result with numbers worked out from the elapsed share of
 * the duration. The expected halves hold only while new tweens run linearly by default. The
 * Transform tests share a child under a parent, so world and local results part once a test moves
 * or turns the parent. The shake tests step frame by frame until the handle goes invalid, then
 * check the bounds, the repeatability and the return to the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::DegreesBetween;
using tween_test::ExpectNear;
using tween_test::Frames;

namespace {

// Members initialise in declaration order, so world must stay above parent and t, whose
// initialisers create objects in it. The engine is also destroyed before the world its tweens
// write to.
class TransformTweens : public ::testing::Test {
 protected:
  World world;
  TweenEngine engine;
  Transform& parent = world.CreateObject("parent").transform();
  Transform& t = world.CreateObject("child", &parent).transform();

  void StepSeconds(float seconds) { engine.Step(seconds, seconds); }
};

}  // namespace

TEST_F(TransformTweens, MoveInWorldOrLocalSpace) {
  parent.SetLocalPosition({10, 0, 0});
  // The child starts at world x 10 because of its parent, so halfway to 12 is 11, and the end is
  // local x 2.
  Move(engine, t, {12, 0, 0}, 1.0f);
  StepSeconds(0.5f);
  ExpectNear(t.position(), {11, 0, 0});
  StepSeconds(0.5f);
  ExpectNear(t.localPosition(), {2, 0, 0});

  // Starts from local (2, 0, 0), and the target is read relative to the parent: local (0, 4, 0) is
  // world (10, 4, 0).
  MoveLocal(engine, t, {0, 4, 0}, 1.0f);
  StepSeconds(1.0f);
  ExpectNear(t.localPosition(), {0, 4, 0});
  ExpectNear(t.position(), {10, 4, 0});
}

TEST_F(TransformTweens, MoveByTweensAddUpAndKeepOtherMotion) {
  MoveBy(engine, t, {1, 0, 0}, 1.0f);
  MoveBy(engine, t, {0, 2, 0}, 0.5f);
  MoveByLocal(engine, t, {0, 0, 3}, 1.0f);
  StepSeconds(0.5f);
  // At 0.5 s the one-second tweens are half done (x 0.5, z 1.5) and the half-second one has
  // finished (y 2).
  ExpectNear(t.position(), {0.5f, 2, 1.5f});
  t.SetPosition(t.position() + Vector3{0, 10, 0});  // something else moves it meanwhile
  StepSeconds(0.5f);
  // Each tween adds only its own change, so the outside 10 survives on top of the 2 already there.
  // An absolute write would have lost it.
  ExpectNear(t.position(), {1, 12, 3});
}

TEST_F(TransformTweens, RotateTakesTheShortestWay) {
  t.SetLocalRotation(Quaternion::Euler(0, 350, 0));
  // From 350 to 10 is 20 degrees forwards or 340 back.
  Rotate(engine, t, Vector3{0, 10, 0}, 1.0f);
  StepSeconds(0.5f);
  EXPECT_LT(DegreesBetween(t.rotation(), Quaternion::Identity()), 0.01f);  // through 0, not 180
  StepSeconds(0.5f);
  EXPECT_LT(DegreesBetween(t.rotation(), Quaternion::Euler(0, 10, 0)), 0.01f);

  // Turning the parent makes local and world rotation differ, so RotateLocal can't pass by writing
  // the world one.
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  RotateLocal(engine, t, Quaternion::Euler(90, 0, 0), 1.0f);
  StepSeconds(1.0f);
  EXPECT_LT(DegreesBetween(t.localRotation(), Quaternion::Euler(90, 0, 0)), 0.01f);
}

TEST_F(TransformTweens, RotateByTurnsPastHalfACircleAndBlends) {
  // A 360 degree turn ends on the rotation it began with, so blending between start and end
  // rotations would not move at all. The checks at 90 and 180 show that the angle itself is
  // tweened.
  RotateBy(engine, t, {0, 360, 0}, 1.0f);
  StepSeconds(0.25f);
  EXPECT_LT(DegreesBetween(t.rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
  StepSeconds(0.25f);
  EXPECT_LT(DegreesBetween(t.rotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
  StepSeconds(0.5f);
  EXPECT_LT(DegreesBetween(t.rotation(), Quaternion::Identity()), 0.01f);  // a full turn

  RotateByLocal(engine, t, {0, 45, 0}, 1.0f);
  RotateByLocal(engine, t, {0, 45, 0}, 0.5f);
  // One step runs past the end of the half-second turn, which must stop at its 45 degrees.
  // Together the two give 90.
  StepSeconds(1.0f);
  EXPECT_LT(DegreesBetween(t.localRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(TransformTweens, ScaleToAndBy) {
  Scale(engine, t, 3.0f, 1.0f);
  StepSeconds(0.5f);
  ExpectNear(t.localScale(), {2, 2, 2});
  StepSeconds(0.5f);
  Scale(engine, t, Vector3{1, 2, 3}, 1.0f);
  // The result needs the absolute Scale to write before ScaleBy adds: (1, 2, 3) plus (1, 1, 1). In
  // the other order the absolute write would wipe out the addition.
  ScaleBy(engine, t, Vector3{1, 1, 1}, 1.0f);
  StepSeconds(1.0f);
  ExpectNear(t.localScale(), {2, 3, 4});
}

// Samples a shake of the local position frame by frame and checks its shape.
TEST_F(TransformTweens, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
  t.SetLocalPosition({5, 5, 5});
  ShakeOptions options;
  options.strength = {1.0f, 0.5f, 0.0f};
  options.vibrato = 10;
  options.randomness = 90.0f;
  Tween shake = ShakePosition(engine, t, 1.0f, options);
  float largest = 0.0f;
  std::vector<Vector3> path;
  while (shake.IsValid()) {
    // The offset is read after the step, so the final frame, which ends the shake, is recorded
    // too: one second at 1/60 s gives 60 entries.
    Frames(engine, 1);
    const Vector3 offset = t.localPosition() - Vector3{5, 5, 5};
    path.push_back(offset);
    EXPECT_LE(std::fabs(offset.x), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(offset.y), 0.5f + 1e-4f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-5f);  // an axis of no strength stays still
    largest = std::fmax(largest, offset.Magnitude());
  }
  EXPECT_EQ(path.size(), 60u);
  // Guards against a shake that never moves, which would pass all the upper limits.
  EXPECT_GT(largest, 0.3f);
  ExpectNear(t.localPosition(), {5, 5, 5}, 1e-4f);

  // Fading: the last tenth shakes less than the first.
  float early = 0.0f, late = 0.0f;
  // Compares the peaks of the first and last 12 frames, since a single sample may happen to fall
  // near zero.
  for (std::size_t i = 0; i < 12; ++i) early = std::fmax(early, path[i].Magnitude());
  for (std::size_t i = 48; i < 60; ++i) late = std::fmax(late, path[i].Magnitude());
  EXPECT_LT(late, early);
}

TEST_F(TransformTweens, ShakeFollowsTheEngineSeedAndBlendsWithAMoveBy) {
  // Reseeds and resets the position before each run, so the seed is the only thing that differs
  // between recordings. The paths are compared exactly, without a tolerance.
  auto record = [this](std::uint32_t seed) {
    Random::Seed(seed);
    t.SetLocalPosition({0, 0, 0});
    Tween shake = ShakePosition(engine, t, 0.5f);
    std::vector<Vector3> path;
    while (shake.IsValid()) {
      Frames(engine, 1);
      path.push_back(t.localPosition());
    }
    return path;
  };
  const std::vector<Vector3> first = record(42);
  EXPECT_EQ(record(42), first);
  EXPECT_NE(record(43), first);

  t.SetLocalPosition({0, 0, 0});
  MoveByLocal(engine, t, {4, 0, 0}, 1.0f);  // additive, like the shake: the two add up
  ShakePosition(engine, t, 1.0f);
  Frames(engine, 60);
  // After 60 frames both tweens have ended. The shake leaves nothing behind, so only the 4 units
  // of the move remain.
  ExpectNear(t.localPosition(), {4, 0, 0}, 1e-4f);
}

TEST_F(TransformTweens, ShakeRotationReturnsToTheStartRotation) {
  const Quaternion start = Quaternion::Euler(10, 20, 30);
  t.SetLocalRotation(start);
  ShakeOptions options;
  options.strength = {0, 0, 30};
  Tween shake = ShakeRotation(engine, t, 0.5f, options);
  float largest = 0.0f;
  while (shake.IsValid()) {
    Frames(engine, 1);
    largest = std::fmax(largest, DegreesBetween(t.localRotation(), start));
  }
  EXPECT_GT(largest, 5.0f);
  // The strength is in degrees about z, so no frame may stray more than 30 from the start.
  EXPECT_LE(largest, 30.0f + 0.01f);
  EXPECT_LT(DegreesBetween(t.localRotation(), start), 0.01f);
}

TEST_F(TransformTweens, KillTargetBeforeTheObjectGoes) {
  GameObject& doomed = world.CreateObject("doomed");
  Transform& dt = doomed.transform();
  Move(engine, dt, {1, 1, 1}, 1.0f);
  // With the interval the sequence lasts 2 s, so it would still be running at 1.25 s had the kill
  // missed it.
  engine.CreateSequence().Append(Scale(engine, dt, 2.0f, 1.0f)).AppendInterval(1.0f);
  StepSeconds(0.25f);
  // Counts the loose move and the scale inside the sequence. The kill has to come before
  // DestroyImmediate, while the address still belongs to a live Transform.
  EXPECT_EQ(engine.KillTarget(&dt), 2);
  world.DestroyImmediate(doomed);
  StepSeconds(1.0f);  // would write to freed memory otherwise (the sanitizer build checks)
  EXPECT_EQ(engine.liveTweenCount(), 0u);
}

namespace {

// SetAlpha takes its value by copy and SetColor by const reference, so the test binds both kinds
// of member setter.
struct Graphic {
  float alpha = 1.0f;
  Color color = Color::White();
  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
};

}  // namespace

TEST(ValueTweens, ValueFadeAndColor) {
  TweenEngine engine;
  Graphic g;
  Vector2 seen;
  Vector2* out = &seen;
  // The lambda holds a copy of one pointer, so seen must outlive the tween that writes through it.
  Value(engine, Vector2{0, 0}, Vector2{2, 4}, 1.0f, [out](const Vector2& v) { *out = v; });
  Fade(engine, Getter<float>::Member<&Graphic::GetAlpha>(g), Setter<float>::Member<&Graphic::SetAlpha>(g), 0.0f, 1.0f);
  ColorTo(engine, Getter<Color>::Member<&Graphic::GetColor>(g), Setter<Color>::Member<&Graphic::SetColor>(g),
          Color{1, 0, 0, 1}, 1.0f);
  engine.Step(0.5f, 0.5f);
  EXPECT_EQ(seen, (Vector2{1, 2}));
  EXPECT_FLOAT_EQ(g.alpha, 0.5f);
  // White to red at the halfway point: red stays 1 while green and blue fall from 1 to 0.5.
  EXPECT_EQ(g.color, (Color{1, 0.5f, 0.5f, 1}));
}
