// Vertex paths: sampling within the angle and spacing limits, length, queries by distance and
// time with each end-of-path instruction, frames and twist, and closest queries (a cursor's
// walk must agree with a full scan).

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/bezier/BezierPath.h"
#include "engine/bezier/VertexPath.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A quarter circle of radius r from (0, 0, 0) heading +z to (r, 0, r) heading +x, as one cubic
// (the usual 0.5523 handle), which stays within 0.03 % of the circle.
BezierPath QuarterCircle(float r) {
  const float k = 0.55228475f * r;
  return BezierPath::FromControlPoints({{0, 0, 0}, {0, 0, k}, {r - k, 0, r}, {r, 0, r}}, false);
}

// A straight line along +z of the given length, as one segment.
BezierPath Straight(float length) {
  return BezierPath::FromControlPoints({{0, 0, 0}, {0, 0, length / 3}, {0, 0, 2 * length / 3}, {0, 0, length}}, false);
}

// A winding track: anchors zig-zagging forward, with hills.
BezierPath Winding(int anchors, bool closed) {
  std::vector<Vector3> points;
  for (int i = 0; i < anchors; ++i) {
    const float a = static_cast<float>(i);
    if (closed) {
      const float angle = a / static_cast<float>(anchors) * 2.0f * Mathf::PI;
      points.push_back({std::cos(angle) * 60.0f + std::sin(a * 1.7f) * 6.0f, std::sin(a) * 2.0f,
                        std::sin(angle) * 60.0f});
    } else {
      points.push_back({std::sin(a * 0.9f) * 12.0f, std::sin(a * 0.4f) * 3.0f, a * 15.0f});
    }
  }
  return BezierPath(points, closed);
}

TEST(VertexPath, SamplingKeepsTheTurnBetweenEdgesAndTheSpacingWithinLimits) {
  struct Case {
    float maxAngleError;
    float minSpacing;
    bool spacingWins;  // the spacing is too coarse for the angle: only the spacing can hold
  };
  const Case cases[] = {{0.3f, 0.01f, false}, {2.0f, 0.01f, false}, {10.0f, 0.0f, false}, {1.0f, 1.5f, true}};
  const BezierPath path = Winding(8, false);
  const int unconstrained = VertexPath(path, Matrix4x4::Identity(), 1.0f, 0.0f).NumPoints();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.maxAngleError << ", spacing " << c.minSpacing);
    const VertexPath v(path, Matrix4x4::Identity(), c.maxAngleError, c.minSpacing);
    ASSERT_GE(v.NumPoints(), 2);
    ExpectNear(v.GetPoint(0), path.GetPoint(0), 1e-5f);
    ExpectNear(v.GetPoint(v.NumPoints() - 1), path.GetPoint(path.NumPoints() - 1), 1e-5f);
    for (int i = 0; i + 1 < v.NumPoints(); ++i) {
      const Vector3 edge = v.GetPoint(i + 1) - v.GetPoint(i);
      if (i > 0) {
        EXPECT_GE(edge.Magnitude(), c.minSpacing - 1e-4f) << "vertex " << i;
      }
      // Along each edge the curve's direction (at both its ends) stays within the limit of the
      // edge's own direction, give or take one fine step.
      if (!c.spacingWins) {
        EXPECT_LE(Vector3::Angle(v.tangents()[static_cast<std::size_t>(i)], edge), c.maxAngleError * 1.25f + 1e-3f)
            << "vertex " << i;
        EXPECT_LE(Vector3::Angle(v.tangents()[static_cast<std::size_t>(i) + 1], edge), c.maxAngleError * 1.25f + 1e-3f)
            << "vertex " << i + 1;
      }
    }
    if (c.spacingWins) {
      EXPECT_LT(v.NumPoints(), unconstrained);
    }
  }
}

TEST(VertexPath, FinerSamplingFollowsTheCurveMoreClosely) {
  const VertexPath coarse(QuarterCircle(10), Matrix4x4::Identity(), 5.0f, 0.0f);
  const VertexPath fine(QuarterCircle(10), Matrix4x4::Identity(), 0.3f, 0.0f);
  // The curve's own length, from a dense polyline.
  const BezierPath curve = QuarterCircle(10);
  float arc = 0.0f;
  for (int i = 1; i <= 100000; ++i) {
    arc += Vector3::Distance(curve.GetPointOnSegment(0, static_cast<float>(i - 1) / 100000.0f),
                             curve.GetPointOnSegment(0, static_cast<float>(i) / 100000.0f));
  }
  EXPECT_LT(coarse.NumPoints(), fine.NumPoints());
  EXPECT_NEAR(fine.length(), arc, arc * 1e-4f);
  EXPECT_LT(std::fabs(fine.length() - arc), std::fabs(coarse.length() - arc));
  // A straight segment needs no vertices between its ends.
  const VertexPath line(Straight(30));
  EXPECT_EQ(line.NumPoints(), 2);
  EXPECT_FLOAT_EQ(line.length(), 30.0f);
}

TEST(VertexPath, DistancesBeyondTheEndsFollowTheInstruction) {
  const VertexPath v(Straight(10));
  struct Case {
    float distance;
    EndOfPathInstruction end;
    float z;
  };
  const Case cases[] = {
      {4, EndOfPathInstruction::Loop, 4},     {12, EndOfPathInstruction::Loop, 2},
      {10, EndOfPathInstruction::Loop, 0},    {-3, EndOfPathInstruction::Loop, 7},
      {12, EndOfPathInstruction::Reverse, 8}, {23, EndOfPathInstruction::Reverse, 3},
      {-3, EndOfPathInstruction::Reverse, 3}, {12, EndOfPathInstruction::Stop, 10},
      {-3, EndOfPathInstruction::Stop, 0},    {10, EndOfPathInstruction::Stop, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " with " << static_cast<int>(c.end));
    ExpectNear(v.GetPointAtDistance(c.distance, c.end), {0, 0, c.z});
    ExpectNear(v.GetPointAtTime(c.distance / 10.0f, c.end), {0, 0, c.z});
  }
}

TEST(VertexPath, DirectionNormalAndRotationAlongAFlatCurve) {
  const VertexPath v(QuarterCircle(10));
  struct Case {
    float time;
    Vector3 direction;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {{0.0f, {0, 0, 1}}, {0.5f, {h, 0, h}}, {1.0f, {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    ExpectNear(v.GetDirectionAtTime(c.time, EndOfPathInstruction::Stop), c.direction, 5e-3f);
    ExpectNear(v.GetNormalAtTime(c.time, EndOfPathInstruction::Stop), Vector3::Up(), 1e-3f);
    const Quaternion r = v.GetRotationAtTime(c.time, EndOfPathInstruction::Stop);
    ExpectNear(r * Vector3::Forward(), c.direction, 5e-3f);
    ExpectNear(r * Vector3::Up(), Vector3::Up(), 1e-3f);
  }
  // The point halfway along lies on the circle.
  EXPECT_NEAR(Vector3::Distance(v.GetPointAtTime(0.5f), {10, 0, 0}), 10.0f, 0.01f);
}

TEST(VertexPath, AnchorAnglesTwistTheNormalAboutTheDirection) {
  BezierPath path = Straight(10);
  path.SetAnchorNormalAngle(1, 90.0f);
  const VertexPath v(path);
  ExpectNear(v.GetNormalAtDistance(0, EndOfPathInstruction::Stop), Vector3::Up());
  const Vector3 end = v.GetNormalAtDistance(10, EndOfPathInstruction::Stop);
  EXPECT_NEAR(Vector3::Dot(end, Vector3::Up()), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Dot(end, Vector3::Forward()), 0.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(end.x), 1.0f, 1e-3f);
}

TEST(VertexPath, AClosedLoopEndsWhereItStartsWithAContinuousFrame) {
  const VertexPath v(Winding(9, true));
  EXPECT_TRUE(v.isClosedLoop());
  ExpectNear(v.GetPoint(0), v.GetPoint(v.NumPoints() - 1), 1e-4f);
  ExpectNear(v.GetNormalAtDistance(0), v.GetNormalAtDistance(v.length() - 1e-3f), 0.01f);
  ExpectNear(v.GetPointAtDistance(v.length() + 5.0f), v.GetPointAtDistance(5.0f), 1e-3f);
}

TEST(VertexPath, TheObjectsTransformPlacesTheVertices) {
  const Matrix4x4 m = Matrix4x4::TRS({5, 1, 0}, Quaternion::Euler(0, 90, 0), Vector3::One());
  const VertexPath v(Straight(10), m);
  ExpectNear(v.GetPointAtDistance(0), {5, 1, 0});
  ExpectNear(v.GetPointAtDistance(10, EndOfPathInstruction::Stop), {15, 1, 0});
  ExpectNear(v.GetDirectionAtDistance(3), {1, 0, 0});
  EXPECT_FLOAT_EQ(v.length(), 10.0f);
}

TEST(VertexPath, ClosestPointAndDistanceToAWorldPoint) {
  const VertexPath line(Straight(10));
  struct Case {
    Vector3 point;
    Vector3 closest;
    float distance;
  };
  const Case cases[] = {{{3, 2, 4}, {0, 0, 4}, 4}, {{0, 0, -5}, {0, 0, 0}, 0}, {{-1, 0, 30}, {0, 0, 10}, 10}};
  for (const Case& c : cases) {
    const PathProjection p = line.Project(c.point);
    ExpectNear(p.point, c.closest);
    EXPECT_NEAR(p.distance, c.distance, 1e-4f);
    EXPECT_NEAR(p.time, c.distance / 10.0f, 1e-5f);
    EXPECT_NEAR(line.GetClosestDistanceAlongPath(c.point), c.distance, 1e-4f);
  }
  const VertexPath arc(QuarterCircle(10));
  const PathProjection p = arc.Project({10, 0, 0});  // the circle's centre side
  EXPECT_NEAR(Vector3::Distance(p.point, {10, 0, 0}), 10.0f, 0.01f);
}

TEST(VertexPath, ACursorFollowingAMovingPointAgreesWithAFullScan) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    const VertexPath v(Winding(12, closed));
    Random::Seed(7);
    PathCursor cursor;
    // Walk a point along the path, wandering up to 3 units sideways, a little each step, twice
    // round for the closed loop (crossing its seam).
    const float laps = closed ? 2.0f : 1.0f;
    for (float d = 0.0f; d < v.length() * laps; d += 0.37f) {
      const Vector3 side = Vector3::Cross(v.GetNormalAtDistance(d), v.GetDirectionAtDistance(d));
      const Vector3 p = v.GetPointAtDistance(d) + side * Random::Range(-3.0f, 3.0f);
      const PathProjection withCursor = v.Project(p, cursor);
      const PathProjection full = v.Project(p);
      ASSERT_NEAR(withCursor.sqrDistance, full.sqrDistance, 1e-3f) << "at " << d;
      ASSERT_NEAR(withCursor.distance, full.distance, 0.05f) << "at " << d;
    }
  }
}

TEST(VertexPath, ACursorFromAnotherPathStartsOver) {
  const VertexPath a(Straight(10));
  const VertexPath b(QuarterCircle(10));
  PathCursor cursor;
  (void)a.Project({0, 0, 9}, cursor);
  EXPECT_NEAR(b.Project({10, 0, 10}, cursor).distance, b.length(), 1e-3f);
}

TEST(VertexPath, BadInputIsRefused) {
  BezierPath partial = BezierPath::FromControlPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, false);
  partial.DeleteSegment(0);  // nothing: a single segment stays
  EXPECT_NO_THROW(VertexPath{partial});
  EXPECT_THROW(VertexPath(partial, Matrix4x4::Identity(), 0.0f, 0.01f), std::invalid_argument);
  EXPECT_THROW(VertexPath(partial, Matrix4x4::Identity(), 1.0f, -1.0f), std::invalid_argument);
}

}  // namespace
}  // namespace engine
