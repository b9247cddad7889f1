#pragma once
// Orvane::Entities::Camera — the entity of a camera template (the main and the UI camera).

#include "framework/entities/Node.h"

namespace engine {
class Camera;
}

namespace Orvane::Entities {

class Camera : public Node {
 public:
  Camera() = default;
  ~Camera() override = default;

  /// The first camera component on the entity's object or its active descendants; nullptr if none.
  virtual engine::Camera* GetCamera();

  static void VisitFields(engine::FieldVisitor& visitor, Camera& camera) { Node::VisitFields(visitor, camera); }
};

}  // namespace Orvane::Entities
