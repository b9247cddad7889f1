#pragma once
// engine::detail::TransformWatch — the physics scene's observer on one transform: which body
// poses, collider poses and collider layers depend on it. When code moves the transform (or an
// ancestor, which has a watch of its own) the dependents are marked, and the next step or query
// takes in only what was marked. Private to engine/physics.

#include <cstdint>
#include <vector>

#include "engine/core/TransformObserver.h"

namespace engine::detail {

class PhysicsScene;

enum class DependentKind : std::uint8_t {
  BodyPose,      ///< a body whose transform chain holds this transform
  ColliderPose,  ///< a collider whose chain (up to its body, or the root) holds it
  ColliderLayer, ///< a collider on this transform's object
};

struct Dependent {
  DependentKind kind;
  int slot;
  std::uint32_t generation;  // the slot's when the dependent was added
  bool operator==(const Dependent&) const = default;
};

class TransformWatch final : public TransformObserver {
 public:
  explicit TransformWatch(PhysicsScene& scene) : scene_(scene) {}

  void OnTransformChanged(Transform& transform, bool reparented) override;
  void OnLayerChanged(GameObject& object) override;

  const PhysicsScene& scene() const { return scene_; }
  std::vector<Dependent> dependents;

 private:
  PhysicsScene& scene_;
};

}  // namespace engine::detail
