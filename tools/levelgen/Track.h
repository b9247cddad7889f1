#pragma once
// levels::Track — a layout's pieces as one chain of cubic Bezier segments in the level block's
// space (the track starts at the origin heading +Z), and the centre line sampled by distance.
//
// Straights and slopes are one segment each; a curve is split into arcs of at most 90 degrees
// (control arms 4/3 tan(a/4) r, within 0.03 % of a circle). Every piece ends level, so pieces
// meet with the same heading and no kink.

#include <vector>

#include "engine/core/Vector3.h"
#include "tools/levelgen/Layout.h"

namespace levels {

/// Half the road's width, kerbs included; the runner steers within +-3 m of the centre line.
constexpr float kRoadHalfWidth = 4.0f;
/// The gap between the blocks' tracks, bridged by the connecting segment of the stitching.
constexpr float kBlockGap = 1.0f;

struct Frame {
  engine::Vector3 position;
  engine::Vector3 forward;  ///< unit tangent
  engine::Vector3 right;    ///< horizontal unit vector to the right of forward
  float distance = 0;
  int piece = 0;            ///< index of the layout piece
};

struct Track {
  /// Anchors and controls interleaved: anchor, control, control, anchor, ...
  std::vector<engine::Vector3> points;
  /// Samples every ~0.25 m from the start to the end.
  std::vector<Frame> samples;
  float length = 0;

  /// The frame at `distance` (clamped to the track), interpolated between samples.
  Frame At(float distance) const;
  /// Heading of the end, degrees about Y (0 = +Z, 90 = +X).
  float endYaw = 0;
  const engine::Vector3& end() const { return points.back(); }
};

Track BuildTrack(const Layout& layout);

/// Yaw and pitch (degrees, as the templates' Euler angles) that turn +Z into `forward`.
float YawOf(const engine::Vector3& forward);
float PitchOf(const engine::Vector3& forward);

}  // namespace levels
