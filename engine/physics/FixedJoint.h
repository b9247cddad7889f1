#pragma once
// engine::FixedJoint — holds two bodies (or a body and the world) in their rest pose.

#include "engine/physics/Joint.h"

namespace engine {

class FieldVisitor;

class FixedJoint : public Joint {
 public:
  FixedJoint() = default;

  /// Template fields and their checks (PhysicsComponents.cpp).
  static void VisitFields(FieldVisitor& visitor, FixedJoint& joint);
  static void AfterLoad(FixedJoint& joint);
};

}  // namespace engine
