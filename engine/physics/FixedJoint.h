#pragma once
// engine::FixedJoint — holds two bodies (or a body and the world) in their rest pose.

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
 public:
  FixedJoint() = default;
};

}  // namespace engine
