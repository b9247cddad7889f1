#pragma once
// engine::BezierPath — a chain of cubic Bezier segments described by its control points.
//
// The control-point list interleaves anchors (points on the path) and controls (the handles
// that bend it): anchor, control, control, anchor, control, control, anchor, ...
//
//   open path,   S segments: 3S + 1 points, anchors at 0, 3, 6, ..., 3S
//   closed path, S segments: 3S points; the last two are the controls of the closing segment
//                            from the last anchor back to anchor 0
//
// Segment i runs from point 3i through the controls 3i+1, 3i+2 to point 3i+3 (point 0 for the
// closing segment). Each anchor has a normal angle in degrees: a twist of the path's normal
// about its direction at that anchor (VertexPath interpolates it between anchors).
//
// Editing. Whole-segment edits keep the interleaving: AddSegmentToEnd/AddSegmentToStart,
// SplitSegment/InsertSegment, DeleteSegment, SetClosed. The point-level edits (SetPoint,
// AppendPoint) write the list as it is, for code that stitches paths point by point; a list
// whose count is not a whole number of segments is read as its whole segments only, and any
// points after them are ignored until they complete one.
//
// Every edit raises the modification notification: the version() goes up, the cached bounds are
// dropped, and each listener added with AddModifiedListener is called (in the order added).
// A VertexPath (VertexPath.h) is the followable form of a path; PathComponent keeps one up to
// date for the path it holds.
//
// Deleting a segment (DeleteSegment(anchorIndex)) removes one anchor with its two controls:
//   - open path, first anchor: the anchor and the two points after it;
//   - open path, last anchor: the anchor and the two points before it;
//   - any other anchor: the anchor and its two neighbouring controls;
//   - closed path, anchor 0: the anchor, its outgoing control and the closing control before it;
//     the next anchor becomes anchor 0.
// It deletes nothing when an open path has a single segment or a closed path has two or fewer,
// so a path never falls below one segment.
//
// Copying a path copies its points, angles and closed flag, never its listeners.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"

namespace engine {

class PathComponent;

class BezierPath {
 public:
  /// One open segment along +z: (0,0,0), (0,0,1), (0,0,2), (0,0,3).
  BezierPath();
  /// A path through `anchors` (at least 2; std::invalid_argument otherwise) with its controls
  /// placed by AutoSetControlPoints.
  BezierPath(std::span<const Vector3> anchors, bool closed);
  /// A path from a whole control-point list (std::invalid_argument when the count is not
  /// 3S + 1 with S >= 1 for an open path, or 3S with S >= 2 for a closed one).
  static BezierPath FromControlPoints(std::vector<Vector3> points, bool closed);

  BezierPath(const BezierPath& other);
  BezierPath& operator=(const BezierPath& other);

  // Reading ----------------------------------------------------------------------------------

  int NumPoints() const { return static_cast<int>(points_.size()); }
  /// Whole segments in the list (see the header comment).
  int NumSegments() const;
  /// Anchors of the whole segments (open: segments + 1, closed: segments).
  int NumAnchorPoints() const;
  const Vector3& GetPoint(int index) const;
  std::span<const Vector3> points() const { return points_; }
  bool IsClosed() const { return closed_; }
  /// True for the points at 0, 3, 6, ...
  static bool IsAnchorPoint(int pointIndex) { return pointIndex % 3 == 0; }
  /// The four points of segment `segmentIndex` (std::out_of_range outside 0 .. NumSegments-1).
  void GetPointsInSegment(int segmentIndex, Vector3 out[4]) const;
  /// The point at t in [0, 1] along segment `segmentIndex`.
  Vector3 GetPointOnSegment(int segmentIndex, float t) const;
  /// The tight box around the whole path; recomputed after an edit when next asked.
  const Bounds& GetBounds() const;

  /// Per-anchor normal angles in degrees, one per anchor (missing entries read as 0).
  float GetAnchorNormalAngle(int anchorIndex) const;
  void SetAnchorNormalAngle(int anchorIndex, float degrees);
  std::span<const float> anchorNormalAngles() const { return angles_; }
  /// Replaces the whole list (any length; entries beyond the anchors are kept but unused).
  void SetAnchorNormalAngles(std::vector<float> degrees);

  // Whole-segment edits ----------------------------------------------------------------------

  /// Appends a segment ending at `anchor`; its first control continues the previous segment's
  /// direction, its second lies halfway towards the new anchor. On a closed path the new anchor
  /// goes after the last anchor, before the closing segment.
  void AddSegmentToEnd(const Vector3& anchor);
  /// Prepends a segment starting at `anchor` (open paths; on a closed path it is the same as
  /// AddSegmentToEnd, since the path has no start). The new anchor becomes anchor 0.
  void AddSegmentToStart(const Vector3& anchor);
  /// Splits segment `segmentIndex` at t in (0, 1) without changing the path's shape; the new
  /// anchor's normal angle is interpolated. Returns the new anchor's point index.
  int SplitSegment(int segmentIndex, float t);
  /// Inserts a new anchor at `anchor` into segment `segmentIndex`: the segment is split where it
  /// comes closest to `anchor`, then the new anchor (with its controls) moves onto `anchor`.
  /// Returns the new anchor's point index.
  int InsertSegment(int segmentIndex, const Vector3& anchor);
  /// Deletes the anchor `anchorIndex` and its controls (rules in the header comment). Returns
  /// whether anything was deleted. std::out_of_range outside 0 .. NumAnchorPoints-1.
  bool DeleteSegment(int anchorIndex);
  /// Opens or closes the path. Closing adds the two controls of the closing segment (mirroring
  /// the end anchors' neighbouring controls); opening removes them.
  void SetClosed(bool closed);
  /// Places every control from the anchors alone, so the path runs smoothly through them:
  /// an anchor's controls lie along the direction from its previous to its next anchor, at
  /// `smoothness` times the distance to each neighbour (0.4, the default, keeps the controls of
  /// neighbouring anchors from crossing and turns four anchors on a circle into a near circle);
  /// an open path's end controls point a third of the way towards the neighbouring control.
  void AutoSetControlPoints(float smoothness = 0.4f);

  // Point-level edits ------------------------------------------------------------------------

  /// Overwrites one point (std::out_of_range outside the list).
  void SetPoint(int index, const Vector3& point);
  /// Appends one point to the list, whether or not it completes a segment.
  void AppendPoint(const Vector3& point);
  /// Moves every point by `offset`.
  void Translate(const Vector3& offset);

  // Notification -----------------------------------------------------------------------------

  /// Goes up by one at every edit; a reader that cached something derived compares it.
  std::uint64_t version() const { return version_; }
  /// Raises the modification notification (for callers that changed the path in ways the
  /// editing functions do not see). Marks the bounds out of date.
  void NotifyPathModified();
  /// Calls `listener` after every edit. Returns an id for RemoveModifiedListener.
  int AddModifiedListener(std::function<void()> listener);
  void RemoveModifiedListener(int id);

 private:
  friend class PathComponent;  // its template field list reads and writes the lists directly

  int LastAnchorPointIndex() const;

  std::vector<Vector3> points_;
  std::vector<float> angles_;
  bool closed_ = false;

  std::uint64_t version_ = 0;
  mutable Bounds bounds_;
  mutable bool boundsValid_ = false;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
