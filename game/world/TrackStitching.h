#pragma once
// The track's stitching: the main path is cleared to one placeholder segment, then each path
// piece is appended in world space, joined to what came before by a connecting segment that
// leaves the old end along its incoming direction and enters the piece against its outgoing
// one, with control arms 0.4 of the gap.
//
//   StitchedPath track(mainPath);
//   track.ClearPath();
//   track.EncapsulatePath(piece);   // piece after piece
//
// `isCleared` says the path holds only the placeholder: the first piece then overwrites it
// with its first four points and appends the rest. Every write raises the path's modification
// notification.

#include "engine/bezier/BezierPath.h"

namespace engine {
class PathComponent;
}

namespace Orvane::Application::Entities {

class StitchedPath {
 public:
  explicit StitchedPath(engine::BezierPath& path) : path_(&path) {}

  /// Deletes the first segment while 5 or more points remain (at most 9999 times), sets the
  /// remaining points i to (0, 0, i), and marks the path cleared.
  void ClearPath();
  /// Appends `piece`'s points taken into world space by its object's transform (see above),
  /// then takes its per-anchor normal angles and raises the notification once more.
  void EncapsulatePath(engine::PathComponent& piece);

  bool isCleared = false;
  engine::BezierPath& path() { return *path_; }

 private:
  engine::BezierPath* path_;
};

}  // namespace Orvane::Application::Entities
