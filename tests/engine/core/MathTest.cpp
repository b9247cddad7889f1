/*
 * Checks the math types against results worked out by hand: rotations, matrices, scalar helpers,
 * colours, rectangles and bounds. The rotation tests mostly turn a known axis and compare where it
 * lands, or measure the angle between two rotations, because different numbers can describe the
 * same rotation. Each test builds its own values and shares no state with the others, so they can
 * run in any order. The two helpers below supply the tolerant comparisons.
 */
#include <gtest/gtest.h>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Compares angles around the circle, so 359.99 and 0 count as 0.01 apart rather than 359.99.
float AngleDiff(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

}  // namespace

TEST(Math, EulerRotatesInTheLeftHandedYUpWorld) {
  struct Case {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw right
      {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // pitch down
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // roll
      {{0, 180, 0}, Vector3::Right(), Vector3::Left()},
  };
  for (const Case& c : cases) {
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Math, EulerOrderIsZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts first: 50 degrees about z, then 30 about x, then 40 about y.
  const Quaternion composed =
      Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
      Quaternion::AngleAxis(50, Vector3::Forward());
  // A quaternion and its negation are the same rotation, so a dot product of -1 is as good as 1.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(q, composed)), 1.0f, 1e-6f);
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 5, 270}, {80, 190, 10}, {0, 0, 0}, {0, 359, 0}, {300, 120, 45}};
  for (const Vector3& e : cases) {
    const Vector3 back = Quaternion::Euler(e).EulerAngles();
    // The rebuilt rotation is compared, not the three angles, since a different triple may stand
    // for the same rotation.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.05f) << e.x << "," << e.y << "," << e.z;
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
  // Away from gimbal lock the angles themselves come back.
  const Vector3 back = Quaternion::Euler(10, 20, 30).EulerAngles();
  EXPECT_LT(AngleDiff(back.x, 10), 0.01f);
  EXPECT_LT(AngleDiff(back.y, 20), 0.01f);
  EXPECT_LT(AngleDiff(back.z, 30), 0.01f);
}

TEST(Math, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
  // At a pitch of 90 or -90 degrees yaw and roll turn about the same line, so their split is not
  // unique. Only the resulting rotation can be checked.
  for (float pitch : {90.0f, -90.0f}) {
    const Quaternion q = Quaternion::Euler(pitch, 30, 20);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q), 0.1f);
  }
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
  // Straight up is parallel to world up, so the usual cross product for the sideways axis is zero
  // there; the last direction is almost as degenerate.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}};
  for (const Vector3& d : dirs) {
    const Quaternion q = Quaternion::LookRotation(d);
    ExpectNear(q * Vector3::Forward(), d.Normalized());
  }
  // Up stays as close to world up as it can.
  const Quaternion q = Quaternion::LookRotation({1, 0, 1});
  // This direction is horizontal, so up can match world up exactly.
  ExpectNear(q * Vector3::Up(), Vector3::Up());
}

TEST(Math, SlerpTakesTheShortestArc) {
  const Quaternion a = Quaternion::Euler(0, 350, 0);
  const Quaternion b = Quaternion::Euler(0, 10, 0);
  // From 350 to 10 the short way is 20 degrees through 0, so the midpoint is the identity; the
  // long way would give 180.
  const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
  EXPECT_LT(Quaternion::Angle(mid, Quaternion::Identity()), 0.01f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0.01f);  // clamped
}

TEST(Math, FromToRotationHandlesOppositeDirections) {
  // Opposite vectors have a zero cross product and no single rotation axis, so the check is where
  // the vector lands, not which way it turned.
  ExpectNear(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(), Vector3::Back());
  ExpectNear(Quaternion::FromToRotation(Vector3::Up(), Vector3::Right()) * Vector3::Up(), Vector3::Right());
}

TEST(Math, MatrixTrsAndInverse) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3,
  // 2, 3). The vector version below leaves out the translation and stops at (2, 0, 0).
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectNear(m.MultiplyVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(m.Inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
  const Matrix4x4 identity = m * m.Inverse();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(identity.m[i], Matrix4x4::Identity().m[i], 1e-5f);
}

TEST(Math, PerspectiveMapsNearAndFarToClipRange) {
  const Matrix4x4 p = Matrix4x4::Perspective(60, 1, 0.5f, 100);
  // Clip depth runs from -1 at the near plane to 1 at the far plane, with the camera looking along
  // +z.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
  // Right of the camera is right on screen (+x) in the left-handed world.
  EXPECT_GT(p.MultiplyPoint({1, 0, 5}).x, 0.0f);
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  // The short turn of 20 degrees is halved and added to 350; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  // The value climbs to 2 and then comes back down, so 3 gives 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  // A range of zero width gives 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  // A full step would reach 12, so it stops at the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
}

TEST(Math, ColorsRectsAndBounds) {
  Color parsed;
  ASSERT_TRUE(Color::TryParseHex("#FF000080", parsed));
  // The last hex pair is alpha: 80 is 128, which must survive the trip through float channels.
  EXPECT_EQ(Color32::From(parsed), (Color32{255, 0, 0, 128}));
  EXPECT_FALSE(Color::TryParseHex("#12", parsed));
  EXPECT_FALSE(Color::TryParseHex("#GG0000", parsed));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));

  const Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.Contains({0, 0}));
  // The left edge belongs to the rectangle but the right edge does not, so x = 10 is outside a
  // width of 10.
  EXPECT_FALSE(r.Contains({10, 2}));

  Bounds b({0, 0, 0}, {2, 2, 2});
  // The second constructor argument is the full size, so the box spans -1 to 1 on each axis.
  // Taking in x = 3 moves only that maximum.
  b.Encapsulate(Vector3{3, 0, 0});
  ExpectNear(b.Max(), {3, 1, 1});
  ExpectNear(b.Min(), {-1, -1, -1});
}
