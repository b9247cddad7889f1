/*
 * Pairs soft bones with reference bones by name, then simulates and poses the soft ones once a
 * frame. Step first updates the stored positions and velocities without touching a transform, then
 * writes the poses in a second pass. The pause counter chooses between simulating and copying the
 * reference, and one shared ramp scales the forces. All amounts are per frame, not per second.
 */
#include "game/character/JellyBoneController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/resources/Fields.h"

namespace Orvane::Application {
namespace {

// Parents come before children, and Step relies on it: moving a parent carries its children along,
// so each child's world pose must be written after its parent's.
void ListDepthFirst(engine::Transform& node, std::vector<engine::Transform*>& out) {
  out.push_back(&node);
  for (engine::Transform* child : node.children()) ListDepthFirst(*child, out);
}

engine::Vector3 ClampLength(const engine::Vector3& v, float most) {
  const float length2 = v.SqrMagnitude();
  // A zero vector returns here for any limit, so the division below never sees a zero length.
  if (length2 <= most * most) return v;
  return v * (most / std::sqrt(length2));
}

}  // namespace

void JellyBoneController::VisitFields(engine::FieldVisitor& v, JellyBoneController& c) {
  v.Field("animBonesRoot", c.animBonesRoot);
  v.Field("physBonesRoot", c.physBonesRoot);
  v.Field("randomForceAmount", c.randomForceAmount);
  v.Field("moveForceAmount", c.moveForceAmount);
  v.Field("damping", c.damping);
  v.Field("maxBoneTravel", c.maxBoneTravel);
  v.Field("puaseDuration", c.puaseDuration);
  v.Field("randomForceDamping", c.randomForceDamping);
}

void JellyBoneController::GrabBones() {
  bones.clear();
  std::vector<engine::Transform*> anim, phys;
  if (engine::GameObject* root = animBonesRoot.get()) ListDepthFirst(root->transform(), anim);
  if (engine::GameObject* root = physBonesRoot.get()) ListDepthFirst(root->transform(), phys);
  for (engine::Transform* soft : phys) {
    Bone bone;
    bone.controlledTransform = soft;
    const std::string partner = "Ref." + soft->gameObject().name();
    for (engine::Transform* ref : anim) {
      if (ref->gameObject().name() == partner) {
        bone.boundTransform = ref;
        break;
      }
    }
    // Stored even without a partner; Step skips such entries by their null boundTransform.
    bones.push_back(bone);
  }
}

void JellyBoneController::Step() {
  if (puaseDuration <= 0) {
    for (Bone& bone : bones) {
      if (bone.boundTransform == nullptr) continue;
      const engine::Vector3 t = bone.boundTransform->position();
      engine::Vector3 velocity = bone.velosity;
      velocity += (t - bone.pos) * (moveForceAmount * randomForceDamping);
      const float r1 = engine::Random::Value();
      const float r2 = engine::Random::Value();
      const float r3 = engine::Random::Value();
      velocity += engine::Vector3{r1 - 0.5f, r2 - 0.5f, r3 - 0.5f} * (randomForceAmount * randomForceDamping);
      // The cap comes before the damping, so with damping 0.9 the stored speed is at most 0.009 a
      // frame.
      velocity = ClampLength(velocity, 0.01f) * damping;
      engine::Vector3 p = bone.pos + velocity;
      const engine::Vector3 away = t - p;
      // The test uses the full limit, but the bone is put back at the ramped one: with a limit of
      // 0.2 and the ramp at 0.5, a bone 0.3 away lands 0.1 from its target.
      if (away.SqrMagnitude() > maxBoneTravel * maxBoneTravel) p = t - away.Normalized() * (maxBoneTravel * randomForceDamping);
      bone.pos = p;
      bone.velosity = velocity;
    }
    // From 0.1 it takes about 18 simulated frames to reach 1.
    randomForceDamping = std::min(1.0f, randomForceDamping + 0.05f);
  }
  for (Bone& bone : bones) {
    if (bone.boundTransform == nullptr) continue;
    engine::Transform& soft = *bone.controlledTransform;
    const engine::Transform& ref = *bone.boundTransform;
    if (puaseDuration < 1) {
      soft.SetPosition(bone.pos);
      // The lag counts double: 0.1 behind shifts the aim point by 0.2, and with no lag the bone
      // simply faces along the reference's forward.
      const engine::Vector3 refPosition = ref.position();
      // The bone leans into its lag.
      soft.LookAt(bone.pos + ref.forward() + (bone.pos - refPosition) * 2.0f, ref.up());
    } else {
      soft.SetPosition(ref.position());
      soft.SetRotation(ref.rotation());
      // Simulation resumes from the reference pose at rest, so no old lag or speed carries over a
      // reset.
      bone.pos = ref.position();
      bone.velosity = engine::Vector3::Zero();
    }
  }
  --puaseDuration;
}

void JellyBoneController::OnReset() {
  puaseDuration = 1;
  randomForceDamping = 0.1f;
}

}  // namespace Orvane::Application
