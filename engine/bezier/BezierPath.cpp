/*
 * Stores a chain of cubic Bezier segments as one flat list of points, where index 3 x i is anchor
 * i and the two points after it are controls that shape the curve. An open path ends on its last
 * anchor; a closed one ends with two controls leading back to anchor 0, so segment lookups wrap
 * round. Adding, splitting or deleting a segment changes the list by three points and keeps the
 * separate list of anchor angles in step. Edits end in NotifyPathModified, which raises the
 * version, drops the cached bounds and calls the listeners.
 */
#include "engine/bezier/BezierPath.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/bezier/CubicBezier.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

std::string Count(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// Accepts 4, 7, 10... points for an open path and 6, 9, 12... for a closed one. Five points fit
// neither and throw.
void CheckWholeSegments(std::size_t count, bool closed) {
  const int n = static_cast<int>(count);
  const bool ok = closed ? (n >= 6 && n % 3 == 0) : (n >= 4 && (n - 1) % 3 == 0);
  if (ok) return;
  throw std::invalid_argument(Count(n, "control point") + " do not make a " + (closed ? "closed" : "open") +
                              " path: it needs " +
                              (closed ? "3 x segments points and at least 2 segments"
                                      : "3 x segments + 1 points and at least 1 segment"));
}

}  // namespace

BezierPath::BezierPath() : points_{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, angles_(2, 0.0f) {}

BezierPath::BezierPath(std::span<const Vector3> anchors, bool closed) : closed_(closed) {
  if (anchors.size() < 2) {
    throw std::invalid_argument("A Bezier path needs at least 2 anchors, got " +
                                std::to_string(anchors.size()));
  }
  // Lays the points out with each control resting on an anchor: two anchors a, b give a, a, b, b,
  // and closing adds b, a. This only creates the right number of slots; AutoSetControlPoints then
  // places the controls.
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    if (i > 0) {
      points_.push_back(anchors[i - 1]);
      points_.push_back(anchors[i]);
    }
    points_.push_back(anchors[i]);
  }
  if (closed) {
    points_.push_back(anchors.back());
    points_.push_back(anchors.front());
  }
  angles_.assign(anchors.size(), 0.0f);
  AutoSetControlPoints();
}

// The check comes first, so a bad list throws before any path is built. Angles are sized from
// NumAnchorPoints, which needs points_ and closed_ to be in place already.
BezierPath BezierPath::FromControlPoints(std::vector<Vector3> points, bool closed) {
  CheckWholeSegments(points.size(), closed);
  BezierPath path;
  path.points_ = std::move(points);
  path.closed_ = closed;
  path.angles_.assign(static_cast<std::size_t>(path.NumAnchorPoints()), 0.0f);
  path.NotifyPathModified();
  return path;
}

// Listeners stay with the original, so edits to the copy do not call them.
BezierPath::BezierPath(const BezierPath& other)
    : points_(other.points_), angles_(other.angles_), closed_(other.closed_), version_(other.version_) {}

BezierPath& BezierPath::operator=(const BezierPath& other) {
  if (this == &other) return *this;
  points_ = other.points_;
  angles_ = other.angles_;
  closed_ = other.closed_;
  // The target keeps its own listeners, which hear of the new shape here. Its own version is
  // raised and not replaced by the other's, so code that compares versions sees a change.
  NotifyPathModified();
  return *this;
}

// Reading --------------------------------------------------------------------------------------

int BezierPath::NumSegments() const {
  // Seven points make 2 open segments, (7 - 1) / 3, and six make 2 closed ones, 6 / 3. Points left
  // over from an unfinished segment are dropped by the integer division.
  const int n = NumPoints();
  if (closed_) return n >= 6 ? n / 3 : 0;
  return n >= 4 ? (n - 1) / 3 : 0;
}

int BezierPath::NumAnchorPoints() const {
  const int segments = NumSegments();
  if (segments == 0) return NumPoints() > 0 ? 1 : 0;
  return closed_ ? segments : segments + 1;
}

const Vector3& BezierPath::GetPoint(int index) const {
  if (index < 0 || index >= NumPoints()) {
    throw std::out_of_range("Point " + std::to_string(index) + " is outside the path's " +
                            Count(NumPoints(), "point"));
  }
  return points_[static_cast<std::size_t>(index)];
}

void BezierPath::GetPointsInSegment(int segmentIndex, Vector3 out[4]) const {
  if (segmentIndex < 0 || segmentIndex >= NumSegments()) {
    throw std::out_of_range("Segment " + std::to_string(segmentIndex) + " is outside the path's " +
                            Count(NumSegments(), "segment"));
  }
  const int n = NumPoints();
  // The remainder takes a closing segment back to the start: with 6 points, segment 1 reads 3, 4,
  // 5 and then 0. In an open path the index never reaches n.
  for (int k = 0; k < 4; ++k) out[k] = points_[static_cast<std::size_t>((segmentIndex * 3 + k) % n)];
}

Vector3 BezierPath::GetPointOnSegment(int segmentIndex, float t) const {
  Vector3 p[4];
  GetPointsInSegment(segmentIndex, p);
  return CubicBezier::Point(p[0], p[1], p[2], p[3], Mathf::Clamp01(t));
}

// Joins the boxes of all segments on the first call after an edit and serves the stored result
// until NotifyPathModified marks it stale. A path without a segment gives a box of zero size at
// its first point, or at the origin when it has none.
const Bounds& BezierPath::GetBounds() const {
  if (boundsValid_) return bounds_;
  const int segments = NumSegments();
  if (segments == 0) {
    bounds_ = Bounds(points_.empty() ? Vector3::Zero() : points_.front(), Vector3::Zero());
  } else {
    for (int s = 0; s < segments; ++s) {
      Vector3 p[4];
      GetPointsInSegment(s, p);
      const Bounds b = CubicBezier::SegmentBounds(p[0], p[1], p[2], p[3]);
      if (s == 0) {
        bounds_ = b;
      } else {
        bounds_.Encapsulate(b);
      }
    }
  }
  boundsValid_ = true;
  return bounds_;
}

float BezierPath::GetAnchorNormalAngle(int anchorIndex) const {
  // The angle list may be shorter than the anchor list, since SetAnchorNormalAngles takes any
  // length; missing entries read as 0.
  if (anchorIndex < 0 || anchorIndex >= static_cast<int>(angles_.size())) return 0.0f;
  return angles_[static_cast<std::size_t>(anchorIndex)];
}

void BezierPath::SetAnchorNormalAngle(int anchorIndex, float degrees) {
  if (anchorIndex < 0 || anchorIndex >= NumAnchorPoints()) {
    throw std::out_of_range("Anchor " + std::to_string(anchorIndex) + " is outside the path's " +
                            Count(NumAnchorPoints(), "anchor"));
  }
  // Fills a short list with zeros just far enough to hold this anchor.
  if (static_cast<int>(angles_.size()) <= anchorIndex) angles_.resize(static_cast<std::size_t>(anchorIndex) + 1, 0.0f);
  angles_[static_cast<std::size_t>(anchorIndex)] = degrees;
  NotifyPathModified();
}

void BezierPath::SetAnchorNormalAngles(std::vector<float> degrees) {
  angles_ = std::move(degrees);
  NotifyPathModified();
}

// Whole-segment edits --------------------------------------------------------------------------

int BezierPath::LastAnchorPointIndex() const { return closed_ ? NumPoints() - 3 : NumPoints() - 1; }

void BezierPath::AddSegmentToEnd(const Vector3& anchor) {
  const int oldAnchors = NumAnchorPoints();
  const std::size_t last = static_cast<std::size_t>(LastAnchorPointIndex());
  const Vector3 lastAnchor = points_[last];
  if (closed_) {
    // ... L, out, in (closing)  ->  ... L, out, c2, anchor, out', in: the old closing segment now
    // ends at the new anchor, and a new closing segment runs from it to anchor 0.
    const Vector3 secondControl = (points_[last + 1] + anchor) * 0.5f;
    const Vector3 newOut = (anchor + points_.back()) * 0.5f;
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(last + 2), {secondControl, anchor, newOut});
  } else {
    const Vector3 incoming = points_[last - 1];
    // Mirrors the incoming control through the last anchor so the curve runs on without a corner.
    // On one axis, with the anchor at 3 and the control at 2, the new control lands at 4; a new
    // anchor at 8 then puts the second control halfway, at 6.
    Vector3 firstControl = lastAnchor + (lastAnchor - incoming);
    // A control lying on its anchor has no direction to mirror, so the new one goes a third of the
    // way towards the new anchor. The limit is a squared length, about 1e-6 units.
    if ((lastAnchor - incoming).SqrMagnitude() < 1e-12f) firstControl = Vector3::Lerp(lastAnchor, anchor, 1.0f / 3.0f);
    points_.push_back(firstControl);
    points_.push_back((firstControl + anchor) * 0.5f);
    points_.push_back(anchor);
  }
  // A short list is padded first, since inserting at oldAnchors needs at least that many entries.
  if (static_cast<int>(angles_.size()) < oldAnchors) angles_.resize(static_cast<std::size_t>(oldAnchors), 0.0f);
  angles_.insert(angles_.begin() + oldAnchors, 0.0f);
  NotifyPathModified();
}

void BezierPath::AddSegmentToStart(const Vector3& anchor) {
  if (closed_) {
    // A loop has no start to extend; the new anchor goes into the closing segment, between the
    // last anchor and anchor 0.
    AddSegmentToEnd(anchor);
    return;
  }
  const Vector3 firstAnchor = points_[0];
  const Vector3 outgoing = points_[1];
  Vector3 secondControl = firstAnchor + (firstAnchor - outgoing);
  if ((firstAnchor - outgoing).SqrMagnitude() < 1e-12f) secondControl = Vector3::Lerp(firstAnchor, anchor, 1.0f / 3.0f);
  const Vector3 firstControl = (secondControl + anchor) * 0.5f;
  // Existing points move up by three and anchors by one, so indexes a caller held before this no
  // longer match.
  points_.insert(points_.begin(), {anchor, firstControl, secondControl});
  angles_.insert(angles_.begin(), 0.0f);
  NotifyPathModified();
}

// Cuts one segment in two at t without changing the curve's shape, and returns the point index of
// the new anchor. The old end controls are replaced because each half needs shorter ones.
int BezierPath::SplitSegment(int segmentIndex, float t) {
  Vector3 p[4];
  GetPointsInSegment(segmentIndex, p);
  const int anchors = NumAnchorPoints();
  const float a0 = GetAnchorNormalAngle(segmentIndex);
  // The remainder gives the closing segment anchor 0 as its far end.
  const float a1 = GetAnchorNormalAngle((segmentIndex + 1) % anchors);
  // Keeps the cut off both ends, where one half would shrink to a single point.
  t = Mathf::Clamp(t, 1e-4f, 1.0f - 1e-4f);
  Vector3 split[7];
  CubicBezier::Split(p[0], p[1], p[2], p[3], t, split);
  // a, c1, c2, b  ->  a, s1, s2, s3 (new anchor), s4, s5, b (b is anchor 0 for a closing segment)
  const std::size_t first = static_cast<std::size_t>(segmentIndex) * 3;
  points_[first + 1] = split[1];
  points_[first + 2] = split[5];
  // Goes in between the two controls just written, which pushes split[5] up to first + 5, right
  // before b.
  points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(first + 2), {split[2], split[3], split[4]});
  if (static_cast<int>(angles_.size()) < anchors) angles_.resize(static_cast<std::size_t>(anchors), 0.0f);
  // The new anchor takes its angle from its neighbours: between 0 and 40 degrees at t = 0.25 it
  // gets 10.
  angles_.insert(angles_.begin() + segmentIndex + 1, Mathf::LerpUnclamped(a0, a1, t));
  NotifyPathModified();
  return static_cast<int>(first) + 3;
}

// Splits the segment at the time ClosestTime gives for `anchor`, then shifts the new anchor onto
// it. Listeners are called twice, first with the anchor still on the old curve and then in its
// final place.
int BezierPath::InsertSegment(int segmentIndex, const Vector3& anchor) {
  Vector3 p[4];
  GetPointsInSegment(segmentIndex, p);
  const float t = CubicBezier::ClosestTime(p[0], p[1], p[2], p[3], anchor);
  const int index = SplitSegment(segmentIndex, t);
  const Vector3 offset = anchor - points_[static_cast<std::size_t>(index)];
  // Both controls move with the anchor, which keeps the tangent through it as the split left it.
  for (int k = -1; k <= 1; ++k) points_[static_cast<std::size_t>(index + k)] += offset;
  NotifyPathModified();
  return index;
}

bool BezierPath::DeleteSegment(int anchorIndex) {
  const int anchors = NumAnchorPoints();
  if (anchorIndex < 0 || anchorIndex >= anchors) {
    throw std::out_of_range("Anchor " + std::to_string(anchorIndex) + " is outside the path's " +
                            Count(anchors, "anchor"));
  }
  const int segments = NumSegments();
  // An open path keeps at least one segment and a closed one two; a refusal changes nothing and
  // calls no listener.
  if (closed_ ? segments <= 2 : segments <= 1) return false;
  const auto begin = points_.begin();
  const int point = anchorIndex * 3;
  if (!closed_ && anchorIndex == 0) {
    points_.erase(begin, begin + 3);
  } else if (!closed_ && anchorIndex == anchors - 1) {
    // The end anchor goes together with its incoming control and the previous anchor's outgoing
    // one: of 7 points, 4, 5 and 6 are erased.
    points_.erase(begin + (point - 2), begin + (point + 1));
  } else if (closed_ && anchorIndex == 0) {
    // The closing control before anchor 0 goes, then anchor 0 and its outgoing control; the
    // next anchor's incoming control moves to the end, where the closing segment keeps it.
    points_.pop_back();
    points_.erase(begin, begin + 2);
    // With three anchors the list is now i1, A1, o1, i2, A2, o2; moving i1 to the end puts A1 at
    // index 0, where an anchor has to be.
    std::rotate(points_.begin(), points_.begin() + 1, points_.end());
  } else {
    // Removes the anchor with its two controls; the outer controls of both neighbours are left and
    // shape the joined segment.
    points_.erase(begin + (point - 1), begin + (point + 2));
  }
  if (anchorIndex < static_cast<int>(angles_.size())) angles_.erase(angles_.begin() + anchorIndex);
  NotifyPathModified();
  return true;
}

void BezierPath::SetClosed(bool closed) {
  if (closed == closed_) return;
  if (closed) {
    const Vector3 first = points_.front(), second = points_[1];
    const Vector3 last = points_.back(), beforeLast = points_[points_.size() - 2];
    // Each new control mirrors the existing one at its end, so the closing segment meets the path
    // smoothly at both anchors. The lines below fall back to a third of the gap when there is no
    // direction to mirror.
    Vector3 out = last + (last - beforeLast);
    Vector3 in = first + (first - second);
    if ((last - beforeLast).SqrMagnitude() < 1e-12f) out = Vector3::Lerp(last, first, 1.0f / 3.0f);
    if ((first - second).SqrMagnitude() < 1e-12f) in = Vector3::Lerp(first, last, 1.0f / 3.0f);
    points_.push_back(out);
    points_.push_back(in);
  } else {
    // Only the two closing controls go. The anchors stay the same in both directions, so the
    // angles need no change.
    points_.resize(points_.size() - 2);
  }
  closed_ = closed;
  NotifyPathModified();
}

void BezierPath::AutoSetControlPoints(float smoothness) {
  const int anchors = NumAnchorPoints();
  const int n = NumPoints();
  if (NumSegments() == 0) return;
  // The double remainder also handles -1, so in a closed path the anchor before 0 is the last one.
  auto anchor = [&](int i) { return points_[static_cast<std::size_t>(((i % anchors + anchors) % anchors) * 3)]; };
  for (int i = 0; i < anchors; ++i) {
    const bool hasPrevious = closed_ || i > 0, hasNext = closed_ || i < anchors - 1;
    if (!hasPrevious || !hasNext) continue;
    const Vector3 a = anchor(i), previous = anchor(i - 1), next = anchor(i + 1);
    // The tangent runs parallel to the line between the neighbours. With anchors at 0, 3 and 9 on
    // one axis and smoothness 0.5, the controls of the middle one land at 1.5 and 6.
    Vector3 direction = (next - previous).Normalized();
    // Neighbours at the same place give no direction, which is the case at both anchors of a
    // closed path with two; the tangent then points at the next anchor.
    if (direction == Vector3::Zero()) direction = (next - a).Normalized();
    const int at = i * 3;
    points_[static_cast<std::size_t>((at - 1 + n) % n)] = a - direction * (Vector3::Distance(a, previous) * smoothness);
    points_[static_cast<std::size_t>((at + 1) % n)] = a + direction * (Vector3::Distance(a, next) * smoothness);
  }
  if (!closed_) {
    // End anchors of an open path have one neighbour and were skipped above; their control goes a
    // third of the way to the segment's other control. With one segment the order shows: a, a, b,
    // b at 0, 0, 9, 9 gives 3 first, and the second control then uses that 3 and lands at 7.
    points_[1] = Vector3::LerpUnclamped(points_[0], points_[2], 1.0f / 3.0f);
    points_[static_cast<std::size_t>(n - 2)] =
        Vector3::LerpUnclamped(points_[static_cast<std::size_t>(n - 1)], points_[static_cast<std::size_t>(n - 3)], 1.0f / 3.0f);
  }
  NotifyPathModified();
}

// Point-level edits ----------------------------------------------------------------------------

void BezierPath::SetPoint(int index, const Vector3& point) {
  if (index < 0 || index >= NumPoints()) {
    throw std::out_of_range("Point " + std::to_string(index) + " is outside the path's " +
                            Count(NumPoints(), "point"));
  }
  // Moves this point alone; the controls beside an anchor stay where they are.
  points_[static_cast<std::size_t>(index)] = point;
  NotifyPathModified();
}

// Adds a single raw point, so a segment appears only when its last point arrives: an open path of
// 4 points still has one segment at 6 and gets its second at 7.
void BezierPath::AppendPoint(const Vector3& point) {
  points_.push_back(point);
  NotifyPathModified();
}

void BezierPath::Translate(const Vector3& offset) {
  for (Vector3& p : points_) p += offset;
  NotifyPathModified();
}

// Notification ---------------------------------------------------------------------------------

void BezierPath::NotifyPathModified() {
  // Version and bounds are updated before the calls, so a listener that asks for the bounds gets
  // fresh ones.
  ++version_;
  boundsValid_ = false;
  // By index: a listener may add or remove listeners.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    // Called through a copy, because a listener that adds or removes entries can move or destroy
    // the stored function while it runs.
    auto listener = listeners_[i].second;
    if (listener) listener();
  }
}

int BezierPath::AddModifiedListener(std::function<void()> listener) {
  // Ids count up and do not follow list positions, so they stay valid when other listeners are
  // removed.
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void BezierPath::RemoveModifiedListener(int id) {
  // An unknown id matches nothing and leaves the list as it is.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
