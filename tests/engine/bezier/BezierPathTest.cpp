// Bezier paths: the control-point list's shape rules, whole-segment edits (with the deletion
// rules), bounds, and the modification notification.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/bezier/BezierPath.h"
#include "engine/bezier/CubicBezier.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Compares each component on its own, for points that come out of curve arithmetic and can't be
// expected to match exactly.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Points along +z whose z equals their index, so a point can still be recognised after an edit has
// moved it in the list.
std::vector<Vector3> Line(int count) {
  std::vector<Vector3> points;
  for (int i = 0; i < count; ++i) points.push_back({0.0f, 0.0f, static_cast<float>(i)});
  return points;
}

TEST(BezierPath, TheDefaultIsOneSegmentAlongForward) {
  const BezierPath path;
  EXPECT_EQ(path.NumPoints(), 4);
  EXPECT_EQ(path.NumSegments(), 1);
  EXPECT_EQ(path.NumAnchorPoints(), 2);
  // The points lie at z = 0 to 3: anchor, two controls, anchor.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(path.GetPoint(i), Vector3(0, 0, static_cast<float>(i)));
}

// An open path of n segments has 3n + 1 points, as each segment adds two controls and an anchor to
// the first anchor. A closed one has 3n, because its last segment ends at point 0. So 7 open
// points make two segments and 9 closed ones make three. Three closed points would be a single
// segment running back to its own start and are refused.
TEST(BezierPath, AControlPointListMustMakeWholeSegments) {
  struct Case {
    int points;
    bool closed;
    bool ok;
  };
  const Case cases[] = {{4, false, true}, {7, false, true}, {3, false, false}, {5, false, false},
                        {6, true, true},  {9, true, true},  {3, true, false},  {7, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << (c.closed ? " closed" : " open"));
    if (c.ok) {
      const BezierPath path = BezierPath::FromControlPoints(Line(c.points), c.closed);
      EXPECT_EQ(path.NumSegments(), c.closed ? c.points / 3 : (c.points - 1) / 3);
      // Every anchor has one normal angle, also in a path made from bare points.
      EXPECT_EQ(static_cast<int>(path.anchorNormalAngles().size()), path.NumAnchorPoints());
    } else {
      try {
        (void)BezierPath::FromControlPoints(Line(c.points), c.closed);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::to_string(c.points) + " control points"));
      }
    }
  }
}

TEST(BezierPath, APathThroughAnchorsPassesThroughThemSmoothly) {
  const std::vector<Vector3> anchors = {{0, 0, 0}, {5, 0, 10}, {0, 0, 20}, {-5, 0, 30}};
  const BezierPath path(anchors, false);
  ASSERT_EQ(path.NumAnchorPoints(), 4);
  // Anchors sit at every third index; the two points between them are the controls the constructor
  // worked out.
  for (int a = 0; a < 4; ++a) EXPECT_EQ(path.GetPoint(a * 3), anchors[static_cast<std::size_t>(a)]);
  // At each inner anchor the incoming and outgoing controls are collinear with it.
  for (int a = 1; a < 3; ++a) {
    const Vector3 in = path.GetPoint(a * 3) - path.GetPoint(a * 3 - 1);
    const Vector3 out = path.GetPoint(a * 3 + 1) - path.GetPoint(a * 3);
    EXPECT_NEAR(Vector3::Angle(in, out), 0.0f, 0.01f);
  }
  // A single anchor makes no segment.
  EXPECT_THROW(BezierPath(std::vector<Vector3>{{0, 0, 0}}, false), std::invalid_argument);
}

// Points are named by their z so that the expected lists read as which points survive.
TEST(BezierPath, DeletingASegmentRemovesOneAnchorWithItsControls) {
  // Deleting an anchor takes its neighbouring controls along. For anchor 1, at index 3, points 2,
  // 3 and 4 go. An open end has a control on one side only, so the first anchor takes 0, 1 and 2
  // and the last takes 7, 8 and 9. In the closed path anchor 0 goes with its controls 1 and 8, and
  // point 2 moves to the end of the list, where it becomes the control that leads into the new
  // first anchor, 3.
  struct Case {
    const char* name;
    int points;
    bool closed;
    int anchor;
    bool deleted;
    std::vector<float> remaining;  // z of the surviving points, in order
  };
  const Case cases[] = {
      {"open, first anchor", 10, false, 0, true, {3, 4, 5, 6, 7, 8, 9}},
      {"open, middle anchor", 10, false, 1, true, {0, 1, 5, 6, 7, 8, 9}},
      {"open, last anchor", 10, false, 3, true, {0, 1, 2, 3, 4, 5, 6}},
      {"open, single segment", 4, false, 0, false, {0, 1, 2, 3}},
      {"closed, anchor 0", 9, true, 0, true, {3, 4, 5, 6, 7, 2}},
      {"closed, middle anchor", 9, true, 1, true, {0, 1, 5, 6, 7, 8}},
      {"closed, two segments", 6, true, 0, false, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BezierPath path = BezierPath::FromControlPoints(Line(c.points), c.closed);
    std::vector<float> angles;
    // Angles of 0, 10, 20 and so on tell the anchors apart, so removing the wrong angle would
    // show.
    for (int a = 0; a < path.NumAnchorPoints(); ++a) angles.push_back(static_cast<float>(a) * 10.0f);
    path.SetAnchorNormalAngles(angles);
    // The smallest paths, one open segment or two closed ones, answer false and stay as they were.
    EXPECT_EQ(path.DeleteSegment(c.anchor), c.deleted);
    std::vector<float> z;
    for (const Vector3& p : path.points()) z.push_back(p.z);
    EXPECT_EQ(z, c.remaining);
    if (c.deleted) {
      angles.erase(angles.begin() + c.anchor);
      EXPECT_EQ(std::vector<float>(path.anchorNormalAngles().begin(), path.anchorNormalAngles().end()), angles);
    }
  }
  BezierPath path;
  // The default path has anchors 0 and 1. An index beyond them throws, although this path is also
  // too small to delete from.
  EXPECT_THROW(path.DeleteSegment(2), std::out_of_range);
}

// The loop a track's builder runs to empty a path: delete at anchor 0 while 5 or more points
// remain, at most 9999 times.
TEST(BezierPath, DeletingTheFirstSegmentRepeatedlyStopsAtTheSmallestPath) {
  // The open path goes from 16 points to 13, 10, 7 and 4, which is four deletions. The closed one
  // goes from 12 to 9 to 6 and then refuses, so its point count never falls below 5. Each of its
  // two deletions moves the third point to the end: first 2, which the second deletion drops
  // again, then 5.
  struct Case {
    const char* name;
    int points;
    bool closed;
    int deletions;
    std::vector<float> remaining;
  };
  const Case cases[] = {
      {"open: shrinks to its last segment", 16, false, 4, {12, 13, 14, 15}},
      {"closed: two segments stay, so only the cap ends the loop", 12, true, 9999, {6, 7, 8, 9, 10, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BezierPath path = BezierPath::FromControlPoints(Line(c.points), c.closed);
    int deletions = 0;
    // The result of DeleteSegment is not looked at, so refused calls count too and the cap is what
    // ends the closed case.
    while (path.NumPoints() >= 5 && deletions < 9999) {
      path.DeleteSegment(0);
      ++deletions;
    }
    EXPECT_EQ(deletions, c.deletions);
    std::vector<float> z;
    for (const Vector3& p : path.points()) z.push_back(p.z);
    EXPECT_EQ(z, c.remaining);
  }
}

TEST(BezierPath, AddingSegmentsKeepsTheInterleavingAndContinuesTheDirection) {
  BezierPath path;  // along +z, ends at (0, 0, 3)
  path.AddSegmentToEnd({0, 0, 9});
  ASSERT_EQ(path.NumPoints(), 7);
  EXPECT_EQ(path.GetPoint(6), Vector3(0, 0, 9));
  // The first new control has to continue the direction in which the path arrived at its old end,
  // or the joint would have a kink.
  EXPECT_NEAR(Vector3::Angle(path.GetPoint(4) - path.GetPoint(3), Vector3::Forward()), 0.0f, 1e-3f);
  path.AddSegmentToStart({0, 0, -6});
  ASSERT_EQ(path.NumPoints(), 10);
  EXPECT_EQ(path.GetPoint(0), Vector3(0, 0, -6));
  // Three points were put in front, so the old first anchor is now at index 3.
  EXPECT_EQ(path.GetPoint(3), Vector3(0, 0, 0));
  EXPECT_NEAR(Vector3::Angle(path.GetPoint(3) - path.GetPoint(2), Vector3::Forward()), 0.0f, 1e-3f);
  EXPECT_EQ(path.anchorNormalAngles().size(), 4u);

  BezierPath ring(std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  ring.AddSegmentToEnd({0, 0, 10});
  ASSERT_EQ(ring.NumPoints(), 12);
  EXPECT_EQ(ring.NumSegments(), 4);
  // The ring had 9 points. The new anchor goes behind the old closing controls, at index 9, and
  // two new controls at 10 and 11 lead from it back to point 0, which stays first.
  EXPECT_EQ(ring.GetPoint(9), Vector3(0, 0, 10));
  EXPECT_EQ(ring.GetPoint(0), Vector3(0, 0, 0));
}

TEST(BezierPath, SplittingASegmentKeepsItsShape) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    const BezierPath original(std::vector<Vector3>{{0, 0, 0}, {8, 2, 6}, {3, 0, 14}, {-4, 1, 9}}, closed);
    // The last segment is the hard one: in the closed path it ends at point 0, so its end has to
    // be found by wrapping around.
    const int last = original.NumSegments() - 1;
    BezierPath split = original;
    split.SetAnchorNormalAngles(std::vector<float>(static_cast<std::size_t>(original.NumAnchorPoints()), 0.0f));
    // All other anchors stay at 0, so the angle worked out for the new anchor shows which two it
    // was blended from.
    split.SetAnchorNormalAngle(last, 20.0f);
    const int anchor = split.SplitSegment(last, 0.25f);
    // The new anchor follows the segment's start and its two controls: index 9 in the open path
    // and 12 in the closed one, where it lands behind the former last point.
    EXPECT_EQ(anchor, last * 3 + 3);
    EXPECT_EQ(split.NumSegments(), original.NumSegments() + 1);
    ExpectNear(split.GetPoint(anchor), original.GetPointOnSegment(last, 0.25f));
    // The split at 0.25 maps the first piece's t to 0.25t of the old segment and the second's to
    // 0.25 + 0.75t. For t = 0.6 these are 0.15 and 0.6.
    for (const float t : {0.2f, 0.6f, 1.0f}) {
      ExpectNear(split.GetPointOnSegment(last, t), original.GetPointOnSegment(last, 0.25f * t));
      ExpectNear(split.GetPointOnSegment(last + 1, t), original.GetPointOnSegment(last, 0.25f + 0.75f * t));
    }
    // The new anchor's angle lies a quarter of the way from 20 to the next anchor's 0.
    EXPECT_FLOAT_EQ(split.GetAnchorNormalAngle(last + 1), 15.0f);
  }
}

TEST(BezierPath, InsertingAnAnchorPutsItWhereAsked) {
  BezierPath path = BezierPath::FromControlPoints({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}}, false);
  // Unlike a split, this may change the curve: the anchor goes to the given point, here 2 units
  // off the line, and the old ends stay in place. The result is the new anchor's index in the
  // point list.
  const int anchor = path.InsertSegment(0, {2, 0, 6});
  EXPECT_EQ(path.NumSegments(), 2);
  EXPECT_EQ(path.GetPoint(anchor), Vector3(2, 0, 6));
  EXPECT_EQ(path.GetPoint(0), Vector3(0, 0, 0));
  EXPECT_EQ(path.GetPoint(6), Vector3(0, 0, 12));
}

TEST(BezierPath, ClosingAddsTheClosingControlsAndOpeningRemovesThem) {
  BezierPath path(std::vector<Vector3>{{0, 0, 0}, {10, 0, 5}, {0, 0, 10}}, false);
  const std::vector<Vector3> open(path.points().begin(), path.points().end());
  path.SetClosed(true);
  // Closing adds two controls to the 7 points and no anchor, so there is one more segment but
  // still three anchors.
  EXPECT_EQ(path.NumPoints(), 9);
  EXPECT_EQ(path.NumSegments(), 3);
  EXPECT_EQ(path.NumAnchorPoints(), 3);
  path.SetClosed(false);
  // Opening has to remove exactly those two controls and leave the others untouched, so the list
  // is compared with the copy taken before.
  EXPECT_EQ(std::vector<Vector3>(path.points().begin(), path.points().end()), open);
}

TEST(BezierPath, BoundsHoldTheCurveNotJustItsAnchors) {
  // A symmetric arch: anchors on y = 0, controls at y = 4; the top of the curve is at y = 3.
  BezierPath path = BezierPath::FromControlPoints({{0, 0, 0}, {0, 4, 2}, {0, 4, 4}, {0, 0, 6}}, false);
  // At t = 0.5 each control weighs 3/8, so the height is 2 * 3/8 * 4 = 3. Bounds of the anchors
  // alone would give 0, and bounds of the control points would give 4.
  const Bounds& b = path.GetBounds();
  ExpectNear(b.Min(), {0, 0, 0});
  ExpectNear(b.Max(), {0, 3, 6});
  path.SetPoint(3, {0, 0, 10});
  EXPECT_NEAR(path.GetBounds().Max().z, 10.0f, 1e-4f) << "an edit drops the cached bounds";
}

TEST(BezierPath, EveryEditRaisesTheNotificationButCopiesHaveNoListeners) {
  BezierPath path;
  int calls = 0;
  const int id = path.AddModifiedListener([&] { ++calls; });
  const std::uint64_t before = path.version();
  // Six edits of different kinds follow, and each must notify once and raise the version by one.
  // The three appended points complete a second segment, without which DeleteSegment would refuse
  // and change nothing.
  path.SetPoint(1, {0, 1, 1});
  path.AppendPoint({0, 0, 4});
  path.AppendPoint({0, 0, 5});
  path.AppendPoint({0, 0, 6});
  path.SetAnchorNormalAngle(1, 5.0f);
  path.DeleteSegment(0);
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(path.version(), before + 6);

  // A copy takes the points but not the listeners, so editing it must not call back into code that
  // watches the original.
  BezierPath copy = path;
  copy.SetPoint(0, {1, 0, 0});
  EXPECT_EQ(calls, 6);
  path.RemoveModifiedListener(id);
  path.NotifyPathModified();
  EXPECT_EQ(calls, 6);
}

TEST(BezierPath, PointLevelEditsMayLeaveAPartialSegmentThatIsIgnored) {
  BezierPath path;
  path.AppendPoint({0, 0, 4});
  path.AppendPoint({0, 0, 5});
  // With 6 points the count is (6 - 1) / 3 = 1: the two extra points wait in the list until a
  // third completes the segment.
  EXPECT_EQ(path.NumSegments(), 1);
  EXPECT_EQ(path.NumAnchorPoints(), 2);
  path.AppendPoint({0, 0, 6});
  EXPECT_EQ(path.NumSegments(), 2);
  // The path now has 7 points, so 7 is the first index past the end.
  EXPECT_THROW(path.SetPoint(7, {}), std::out_of_range);
  EXPECT_THROW(path.GetPoint(-1), std::out_of_range);
}

// The derivative at t = 0 is 3 * (p1 - p0), which is zero when the first control lies on its
// anchor, and the same happens at the other end. The tangent then has to come from points that do
// differ, here from a to d, and it has unit length although they are 3 apart.
TEST(CubicBezier, TangentsOfDegenerateControlsFallBackToThePolygon) {
  const Vector3 a{0, 0, 0}, d{0, 0, 3};
  EXPECT_EQ(CubicBezier::Tangent(a, a, d, d, 0.0f), Vector3::Forward());
  EXPECT_EQ(CubicBezier::Tangent(a, a, d, d, 1.0f), Vector3::Forward());
  // With all four points in one place there is no direction at all, and forward is the fixed
  // answer instead of a division by zero.
  EXPECT_EQ(CubicBezier::Tangent(a, a, a, a, 0.5f), Vector3::Forward());
}

}  // namespace
}  // namespace engine
