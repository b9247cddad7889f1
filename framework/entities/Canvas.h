#pragma once
// Orvane::Entities::Canvas — the entity of the UI canvas template: every presentation is placed
// below it. It adds nothing to Node; its type is what finds the canvas among the templates.

#include "framework/entities/Node.h"

namespace Orvane::Entities {

class Canvas : public Node {
 public:
  Canvas() = default;
  ~Canvas() override = default;

  static void VisitFields(engine::FieldVisitor& visitor, Canvas& canvas) { Node::VisitFields(visitor, canvas); }
};

}  // namespace Orvane::Entities
