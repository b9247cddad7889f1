#pragma once
// engine::PhysicsWorld — the rigid-body simulation of one engine::World.
//
// The application creates it right after the World and destroys it before (it must not outlive
// the World). Components find it through PhysicsWorld::Find(world): Rigidbody, Collider and
// Joint components join it in OnEnable and leave it in OnDisable; components already enabled
// when it is created join at once, and destroying it detaches them all silently.
//
// Nothing steps it automatically: the game calls Step once per frame with the frame's time.
// A Step
//   1. takes in what code changed: objects moved by code teleport their bodies, kinematic
//      bodies get their targets, changed shapes, layers and scales are refitted;
//   2. runs ceil(delta / fixedTimeStep) equal sub-steps (at most maxSubSteps; a sub-step may be
//      up to 1% longer than fixedTimeStep so that a 60 Hz frame with timer jitter stays one);
//   3. writes the pose of every moving dynamic body to its transform, parents before children;
//   4. delivers contact callbacks (see ContactListener.h) in collider-id order.
// The same scene, built the same way and stepped with the same deltas, gives bit-identical
// results on one machine. A Step allocates nothing once the scene has settled in.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class World;
namespace detail {
class PhysicsScene;
PhysicsScene* FindScene(const World& world);
}  // namespace detail

class PhysicsWorld {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Rays and casts longer than this (metres) are cut to it.
  static constexpr float kMaxQueryDistance = 10000.0f;

  /// Creates the physics of `world`. std::logic_error when `world` already has one, or the
  /// settings' step is not positive and finite or maxSubSteps < 1.
  explicit PhysicsWorld(World& world, const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics world of `world`, nullptr when it has none.
  static PhysicsWorld* Find(const World& world);
  /// The same; std::logic_error when there is none.
  static PhysicsWorld& Of(const World& world);

  World& world() const;

  /// Advances the simulation by `deltaSeconds` (≤ 0: only takes in changes), then delivers
  /// the contact callbacks. std::logic_error when called from inside a contact callback.
  void Step(float deltaSeconds);

  Vector3 gravity() const;
  void SetGravity(const Vector3& metresPerSecondSquared);
  float fixedTimeStep() const;
  int maxSubSteps() const;
  const CollisionMatrix& collisionMatrix() const;
  /// Replaces the matrix; pairs that stop colliding end their contacts at once.
  void SetCollisionMatrix(const CollisionMatrix& matrix);

  /// The closest collider hit by the ray from `origin` along `direction` (need not be unit)
  /// within maxDistance, on a layer in `layers`. False (hit untouched) when nothing is hit or
  /// the direction is zero. Colliders the ray starts inside are not hit.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               LayerMask layers = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  /// The same for a sphere of `radius` swept from `origin`; hit.distance is how far the
  /// sphere's centre travelled, hit.point lies on the collider. Colliders the sphere overlaps
  /// at its start are not hit.
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                  float maxDistance = kInfinity, LayerMask layers = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Ignore);
  /// Replaces `results` with every collider on a layer in `layers` that overlaps or touches
  /// the sphere, in id order; returns how many. Allocates only when `results` must grow.
  int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                    LayerMask layers = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

  /// Steps taken so far.
  std::uint64_t stepCount() const;
  /// Bodies and colliders in the world now, and pairs of colliders touching after the last step.
  int bodyCount() const;
  int colliderCount() const;
  int contactPairCount() const;

 private:
  friend detail::PhysicsScene* detail::FindScene(const World& world);

  std::unique_ptr<detail::PhysicsScene> scene_;
};

}  // namespace engine
