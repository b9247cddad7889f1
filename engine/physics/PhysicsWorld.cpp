/*
 * Ties an engine::World to at most one PhysicsWorld through a process-wide list, and forwards the
 * simulation and query calls to the PhysicsScene it owns. Components reach that scene through
 * detail::FindScene, while game code uses Find or Of. An entry lives from just before existing
 * components are adopted until just before the scene is destroyed. The list has no lock, so
 * creation, destruction and lookup must not overlap across threads.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {
namespace {

// Which physics world belongs to which engine::World. Components look theirs up here when they
// are enabled; there is one entry per live PhysicsWorld.
struct Registration {
  const World* world;
  PhysicsWorld* physics;
};

// A function-local static is built on first use, so the list exists even for a caller that runs
// during static initialisation.
std::vector<Registration>& Registry() {
  static std::vector<Registration> registry;
  return registry;
}

}  // namespace

namespace detail {

PhysicsScene* FindScene(const World& world) {
  for (const Registration& r : Registry())
    if (r.world == &world) return r.physics->scene_.get();
  return nullptr;
}

}  // namespace detail

PhysicsWorld::PhysicsWorld(World& world, const PhysicsSettings& settings) {
  if (Find(world) != nullptr) throw std::logic_error("This World already has a PhysicsWorld");
  scene_ = std::make_unique<detail::PhysicsScene>(world, settings);
  // Listed before AdoptExisting so that lookups made during adoption find this world, and after
  // scene_ is set so that they get a real scene.
  Registry().push_back({&world, this});
  try {
    scene_->AdoptExisting();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the entry must be removed here or
    // it would dangle. The scene_ member is released by itself.
    std::erase_if(Registry(), [this](const Registration& r) { return r.physics == this; });
    throw;
  }
}

PhysicsWorld::~PhysicsWorld() {
  // Unlisted first, so that a lookup made while the scene is being torn down finds nothing instead
  // of a dying scene.
  std::erase_if(Registry(), [this](const Registration& r) { return r.physics == this; });
  scene_.reset();
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
  for (const Registration& r : Registry())
    if (r.world == &world) return r.physics;
  return nullptr;
}

PhysicsWorld& PhysicsWorld::Of(const World& world) {
  if (PhysicsWorld* physics = Find(world)) return *physics;
  throw std::logic_error("This World has no PhysicsWorld: create one with engine::PhysicsWorld(world)");
}

// scene_ is set in the constructor and released only in the destructor, so the forwarding calls
// from here on need no null check.
World& PhysicsWorld::world() const { return scene_->world(); }
void PhysicsWorld::Step(float deltaSeconds) { scene_->Step(deltaSeconds); }
Vector3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::SetGravity(const Vector3& metresPerSecondSquared) { scene_->SetGravity(metresPerSecondSquared); }
float PhysicsWorld::fixedTimeStep() const { return scene_->fixedTimeStep(); }
int PhysicsWorld::maxSubSteps() const { return scene_->maxSubSteps(); }
const CollisionMatrix& PhysicsWorld::collisionMatrix() const { return scene_->collisionMatrix(); }
void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix) { scene_->SetCollisionMatrix(matrix); }
std::uint64_t PhysicsWorld::stepCount() const { return scene_->stepCount(); }
int PhysicsWorld::bodyCount() const { return scene_->bodyCount(); }
int PhysicsWorld::colliderCount() const { return scene_->colliderCount(); }
int PhysicsWorld::contactPairCount() const { return scene_->contactPairCount(); }

// The arguments go on unchanged, an infinite maxDistance included; the cut to kMaxQueryDistance is
// not made at this level.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask layers, QueryTriggers triggers) {
  return scene_->Raycast(origin, direction, hit, maxDistance, layers, triggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layers, QueryTriggers triggers) {
  return scene_->SphereCast(origin, radius, direction, hit, maxDistance, layers, triggers);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                LayerMask layers, QueryTriggers triggers) {
  return scene_->OverlapSphere(center, radius, results, layers, triggers);
}

}  // namespace engine
