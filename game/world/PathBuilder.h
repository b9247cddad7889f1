#pragma once
// Orvane::Application::Entities::PathBuilder — the main path: the one continuous track, made at
// every level build from the path pieces of the start, level and finish blocks, in that order.
//
// BuildPath clears the main path, gathers every active path component of each block (the block
// itself first, then its children depth-first), appends each one in world space (TrackStitching.h)
// and deactivates the piece's object so that it no longer acts on its own. Then the road is
// built along the stitched track (TrackRoad, on the builder's object, when there is one).
//
// The builder's object is expected at the world origin without rotation or scale.

#include <optional>

#include "engine/resources/Fields.h"
#include "game/entities/Entity.h"
#include "game/world/TrackStitching.h"

namespace engine {
class PathComponent;
class Transform;
class BezierPath;
}  // namespace engine

namespace Orvane::Application::Entities {

class PathBuilder : public Element {
 public:
  /// Appends every active path component of `parent` and its descendants but the builder's own.
  virtual void IncapsulateChilds(engine::Transform& parent);
  /// The builder's own path component.
  virtual engine::PathComponent* GetPath();
  /// Clears the path, then IncapsulateChilds of the current start, level and finish blocks, then
  /// builds the road.
  virtual void BuildPath();

  /// Stitches the given blocks' pieces (BuildPath with the current level's blocks).
  void BuildPath(engine::Transform& start, engine::Transform& level, engine::Transform& finish);
  /// The builder's path with its stitching state; std::logic_error naming the object when the
  /// builder's object has no path component.
  StitchedPath& stitched();

  static void VisitFields(engine::FieldVisitor& v, PathBuilder& b) { Element::VisitFields(v, b); }

 protected:
  /// trackPath = the path component on the builder's own object.
  void Awake() override;

 private:
  engine::PathComponent* trackPath = nullptr;
  std::optional<StitchedPath> stitched_;
};

}  // namespace Orvane::Application::Entities
