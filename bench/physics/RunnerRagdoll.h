#pragma once
// The runner's ragdoll for the physics bench, built from the game's own template
// ("Prefabs/Characters/player"): its objects, layers and poses with their physics components
// (body, colliders, joints) and the game's RagdollBone and CharacterFoot components; everything
// else (rendering, animation, the Player component, the effect templates) is left out, as
// physics never sees it. SetRagdollState turns the pieces physical and back the way the
// character does when it loses and at a reset.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {
class Collider;
class ComponentRegistry;
class GameObject;
class Rigidbody;
class TemplateLibrary;
class World;
}  // namespace engine

namespace Orvane::Application::Entities {
class RagdollBone;
}

namespace orvane::bench {

class RunnerRagdoll {
 public:
  /// Loads `templateFile` (the game's player template) into a library of its own and makes one
  /// copy in `world` at `position`. The layer names must be registered already (loading the
  /// game's physics settings does that). std::runtime_error naming the file when it cannot be
  /// read or parsed.
  RunnerRagdoll(engine::World& world, const std::filesystem::path& templateFile, const engine::Vector3& position);
  ~RunnerRagdoll();
  RunnerRagdoll(const RunnerRagdoll&) = delete;
  RunnerRagdoll& operator=(const RunnerRagdoll&) = delete;

  engine::GameObject& root() const { return *root_; }
  /// The running body on the root and its capsule.
  engine::Rigidbody& body() const { return *body_; }
  engine::Collider& collider() const { return *collider_; }
  /// The ragdoll's pieces in hierarchy order, as the character collects them.
  const std::vector<Orvane::Application::Entities::RagdollBone*>& bones() const { return bones_; }

  /// As the character's own: each bone physical (attached to the skeleton) or back on it, with
  /// the body's velocity handed on; the running body kinematic and its capsule off while the
  /// ragdoll is on.
  void SetRagdollState(bool state);

 private:
  std::unique_ptr<engine::ComponentRegistry> registry_;
  std::unique_ptr<engine::TemplateLibrary> library_;
  engine::GameObject* root_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
  engine::Collider* collider_ = nullptr;
  std::vector<Orvane::Application::Entities::RagdollBone*> bones_;
};

}  // namespace orvane::bench
