#pragma once
// Orvane::Application::JellyBoneController — the runner's soft body: every bone of the skinned
// skeleton chases its partner of the animated reference skeleton (named "Ref." + its own name)
// on a damped spring with a little random jitter, so the jelly lags, overshoots and wobbles.
//
// At its first waking it pairs the bones (GrabBones). Every frame, after the animator has posed
// the reference skeleton (LateUpdate), it moves the soft bones; the skinning at render time then
// sees them. After a reset (OnReset: one frame of pause, the force ramp at 0.1) the soft bones
// first copy the reference pose exactly, and the wobble grows back in as the ramp climbs by
// 0.05 a frame to 1. A soft bone without a partner is left alone.
//
//   components:
//     - Orvane.Application.JellyBoneController: {animBonesRoot: Ref.Bones, physBonesRoot: Bones}

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/resources/ObjectRef.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace Orvane::Application {

class JellyBoneController : public engine::Component {
 public:
  struct Bone {
    engine::Transform* controlledTransform = nullptr;  ///< the soft bone
    engine::Transform* boundTransform = nullptr;       ///< its reference bone, or none
    engine::Vector3 pos;                               ///< simulated world position
    engine::Vector3 velosity;                          ///< simulated velocity per frame
  };

  std::vector<Bone> bones;
  engine::ObjectRef animBonesRoot;  ///< root of the animated reference skeleton
  engine::ObjectRef physBonesRoot;  ///< root of the skinned (soft) skeleton
  float randomForceAmount = 0.005f;
  float moveForceAmount = 0.01f;
  float damping = 0.9f;
  float maxBoneTravel = 0.2f;
  std::int32_t puaseDuration = 0;   ///< frames left in which the soft bones copy the reference
  float randomForceDamping = 0.0f;  ///< ramp 0 … 1 on the forces and the travel limit

  static void VisitFields(engine::FieldVisitor& visitor, JellyBoneController& controller);

  /// Pairs every object under the soft root (the root included, depth first, a node before its
  /// children) with the first object under the reference root named "Ref." + its name.
  void GrabBones();
  /// One frame of the soft body (what LateUpdate does).
  void Step();
  /// Pause one frame and restart the force ramp at 0.1.
  void OnReset();

 protected:
  void Awake() override { GrabBones(); }
  void LateUpdate() override { Step(); }
};

}  // namespace Orvane::Application
