#pragma once
// The level's blocks: a start block, a level block and a finish block make one level. Each may
// hold path pieces (path components) that the path builder stitches into the track, start to
// finish; the level block also says where the other two stand and brings the moving obstacles.

#include "engine/core/Transform.h"
#include "engine/resources/Fields.h"
#include "game/entities/Entity.h"

namespace engine {
class PathComponent;
}

namespace Orvane::Application::Entities {

class BaseBlock : public Element {
 public:
  /// The first path component on the block or its children (inactive ones included), or null.
  engine::PathComponent* GetPath();
  static void VisitFields(engine::FieldVisitor& v, BaseBlock& b) { Node::VisitFields(v, b); }
};

class StartBlock : public BaseBlock {};
class FinishBlock : public BaseBlock {};

class LevelBlock : public BaseBlock {
 public:
  /// Where the start block is placed (world position and rotation).
  engine::ObjectRef startBlockPivot;
  /// Where the finish block is placed.
  engine::ObjectRef finishBlockPivot;

  /// The node subscriptions, then those of every moving obstacle among the children.
  void Subscribe() override;
  /// The mirror image of Subscribe.
  void Unsubscribe() override;

  /// The pivots' transforms; std::logic_error naming the block when a template left one out.
  engine::Transform& StartPivot() const;
  engine::Transform& FinishPivot() const;

  static void VisitFields(engine::FieldVisitor& v, LevelBlock& b) {
    BaseBlock::VisitFields(v, b);
    v.Field("startBlockPivot", b.startBlockPivot);
    v.Field("finishBlockPivot", b.finishBlockPivot);
  }
};

}  // namespace Orvane::Application::Entities
