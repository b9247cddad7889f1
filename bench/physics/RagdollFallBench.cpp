// A frame with the runner's ragdoll falling on the level (LevelGround.h), through
// engine::PhysicsWorld and straight in Bullet in the same process. The ragdoll is the game's:
// the pieces, colliders, joints, foot triggers and layers of "Prefabs/Characters/player"
// (RunnerRagdoll.h) under the game's collision matrix ("Settings/physics.yaml").
//
// Each fall starts as a loss does: the runner moving at 8 m/s turns into its ragdoll (the
// character's SetRagdollState) and one step takes the change in; then kFallFrames frames of the
// fall are measured, one benchmark iteration each. The Bullet build places the same bodies at
// the same poses with the same velocity, the joints' frames and limits as the engine sets them
// up, the same damping and continuous collision, and moves the foot triggers with their pieces.
// Allocations are counted over the measured frames, and apart over the step of the switch.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/physics/LevelGround.h"
#include "bench/physics/RunnerRagdoll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/RagdollBone.h"

namespace orvane::bench {
namespace {

using namespace engine;
using Orvane::Application::Entities::RagdollBone;

constexpr float kRunSpeed = 8.0f;
constexpr int kFallFrames = 90;  // 1.5 s: the pieces tumble and slide along the track
const Vector3 kRunnerAt{0, 0.02f, 2};

std::filesystem::path Content() { return std::filesystem::path(ORVANE_SOURCE_DIR) / "content"; }
std::filesystem::path RunnerTemplate() { return Content() / "Prefabs" / "Characters" / "player.yaml"; }
PhysicsSettings GameSettings() { return PhysicsSettings::Load(Content() / "Settings" / "physics.yaml"); }

// ---- Through our layer --------------------------------------------------------------------------

struct OurFall {
  PhysicsSettings settings = GameSettings();
  World world;
  PhysicsWorld physics{world, settings};
  std::unique_ptr<RunnerRagdoll> runner;
  long switchAllocations = 0;  // of the last loss and the step that took it in

  OurFall() {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    GroundMesh(vertices, indices);
    GameObject& ground = world.CreateObject("ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.AddComponent<MeshCollider>(std::move(vertices), std::move(indices));
    const int interactable = Layers::NameToLayer("Interactable");
    for (int b = 0; b < kBlocks; ++b) {
      GameObject& block = world.CreateObject("block" + std::to_string(b));
      for (int i = b * (kTriggers / kBlocks); i < (b + 1) * (kTriggers / kBlocks); ++i) {
        GameObject& t = world.CreateObject("trigger" + std::to_string(i), &block.transform());
        t.SetLayer(interactable);
        t.transform().SetPosition(TriggerPosition(i));
        t.AddComponent<BoxCollider>(Vector3{1, 1, 1}).SetTrigger(true);
      }
    }
    runner = std::make_unique<RunnerRagdoll>(world, RunnerTemplate(), kRunnerAt);
    for (int i = 0; i < 30; ++i) physics.Step(kFrame);  // standing on the ground
  }

  // Back on the skeleton at the start, one frame of running, then the loss.
  void Restart() {
    runner->SetRagdollState(false);
    runner->root().transform().SetPosition(kRunnerAt);
    physics.Step(kFrame);
    const Vector3 v = runner->body().velocity();
    runner->body().SetVelocity({0, v.y, kRunSpeed});
    const long before = allocations.load();
    runner->SetRagdollState(true);
    physics.Step(kFrame);
    switchAllocations = allocations.load() - before;
  }
  void Step() { physics.Step(kFrame); }
  Vector3 Hips() const { return runner->bones().front()->transform().position(); }
};

// ---- Straight in Bullet --------------------------------------------------------------------------

// The joint's axes as the engine's CharacterJoint sets them up: x the twist axis, y the swing
// axis made perpendicular to it, z their cross product.
Quaternion JointBasis(const CharacterJoint& joint) {
  Vector3 x = joint.axis().Normalized();
  if (x == Vector3::Zero()) x = Vector3::Right();
  Vector3 y = Vector3::ProjectOnPlane(joint.swingAxis(), x).Normalized();
  if (y == Vector3::Zero()) y = Vector3::ProjectOnPlane(std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), x).Normalized();
  const Vector3 z = Vector3::Cross(x, y);
  const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btQuaternion q;
  m.getRotation(q);
  return {q.x(), q.y(), q.z(), q.w()};
}

using orvane::bench::Bt;  // the Vector3 one, beside this
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

struct RawFall {
  PhysicsSettings settings = GameSettings();
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btTransform> starts;  // each body's pose at the loss
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  struct Follower {
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* body;
    btTransform local;
  };
  std::vector<Follower> triggers;  // the foot triggers, moved with their pieces
  long switchAllocations = 0;      // of the last loss and the step that took it in

  void AddStatic(btCollisionShape* shape, const btVector3& at, int flags, int layer) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(o.get(), static_cast<int>(LayerBit(layer)),
                             static_cast<int>(settings.collisionMatrix.CollisionMask(layer)));
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  }

  static std::unique_ptr<btCollisionShape> ShapeOf(const Collider& c) {
    if (!(c.transform().lossyScale() == Vector3::One())) throw std::logic_error("the mirror fits unscaled pieces only");
    if (const auto* s = dynamic_cast<const SphereCollider*>(&c)) return std::make_unique<btSphereShape>(s->radius());
    if (const auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
      const float r = k->radius();
      const float cylinder = std::max(k->height() - 2 * r, 0.0f);
      switch (k->direction()) {
        case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case CapsuleDirection::Y: return std::make_unique<btCapsuleShape>(r, cylinder);
        case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      }
    }
    if (const auto* b = dynamic_cast<const BoxCollider*>(&c)) return std::make_unique<btBoxShape>(Bt(b->size() * 0.5f));
    throw std::logic_error("the mirror knows spheres, capsules and boxes only");
  }
  static float InnerRadius(const Collider& c) {
    if (const auto* s = dynamic_cast<const SphereCollider*>(&c)) return s->radius();
    if (const auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return k->radius();
    const Vector3 size = static_cast<const BoxCollider&>(c).size();
    return 0.5f * std::min({size.x, size.y, size.z});
  }
  static btTransform PoseOf(const Collider& c) {
    return btTransform(Bt(c.transform().rotation()), Bt(c.transform().TransformPoint(c.center())));
  }

  RawFall() {
    world.setForceUpdateAllAabbs(false);
    shapes.push_back(RawGroundShape(vertices, indices, meshArray));
    AddStatic(shapes.back().get(), btVector3(0, 0, 0), 0, Layers::NameToLayer("Ground"));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btCollisionShape* triggerBox = shapes.back().get();
    for (int i = 0; i < kTriggers; ++i) {
      AddStatic(triggerBox, Bt(TriggerPosition(i)), btCollisionObject::CF_NO_CONTACT_RESPONSE,
                Layers::NameToLayer("Interactable"));
    }

    // The pieces as the template makes them, at the pose they have when the runner loses.
    World source;
    RunnerRagdoll runner(source, RunnerTemplate(), kRunnerAt);
    std::vector<const Rigidbody*> pieces;
    for (const RagdollBone* bone : runner.bones()) {
      const Collider& c = *bone->collider;
      const Rigidbody& rb = *bone->rigidbody;
      shapes.push_back(ShapeOf(c));
      btCollisionShape& shape = *shapes.back();
      btVector3 inertia(0, 0, 0);
      shape.calculateLocalInertia(rb.mass(), inertia);
      btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &shape, inertia);
      info.m_startWorldTransform = PoseOf(c);
      auto body = std::make_unique<btRigidBody>(info);
      body->setDamping(1.0f - std::exp(-rb.drag()), 1.0f - std::exp(-rb.angularDrag()));
      body->setCcdMotionThreshold(InnerRadius(c));
      body->setCcdSweptSphereRadius(0.8f * InnerRadius(c));
      const int layer = bone->gameObject().layer();
      world.addRigidBody(body.get(), static_cast<int>(LayerBit(layer)),
                         static_cast<int>(settings.collisionMatrix.CollisionMask(layer)));
      starts.push_back(info.m_startWorldTransform);
      bodies.push_back(std::move(body));
      pieces.push_back(&rb);
    }
    auto bodyOf = [&](const Rigidbody* rb) -> btRigidBody& {
      for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i] == rb) return *bodies[i];
      throw std::logic_error("a joint or trigger of the runner is on no ragdoll piece");
    };

    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const auto* joint = pieces[i]->gameObject().GetComponent<CharacterJoint>();
      if (joint == nullptr) continue;
      const Transform& ta = pieces[i]->transform();
      const Transform& tb = joint->connectedBody()->transform();
      const Vector3 anchor = ta.TransformPoint(joint->anchor());
      const Quaternion basis = JointBasis(*joint);
      const Quaternion basisA =
          basis * Quaternion::AngleAxis(0.5f * (joint->lowTwistLimit() + joint->highTwistLimit()), Vector3::Right());
      btRigidBody& a = *bodies[i];
      btRigidBody& b = bodyOf(joint->connectedBody());
      const btTransform frameA(Bt(basisA), a.getWorldTransform().invXform(Bt(anchor)));
      const btTransform frameB(Bt(Quaternion::Inverse(tb.rotation()) * ta.rotation() * basis),
                               b.getWorldTransform().invXform(Bt(anchor)));
      auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
      const float deg = SIMD_PI / 180.0f;
      cone->setLimit(joint->swing2Limit() * deg, joint->swing1Limit() * deg,
                     0.5f * (joint->highTwistLimit() - joint->lowTwistLimit()) * deg);
      world.addConstraint(cone.get(), true);
      constraints.push_back(std::move(cone));
    }

    std::vector<Collider*> colliders;
    runner.root().GetComponentsInChildren(colliders, true);
    for (const Collider* c : colliders) {
      if (!c->isTrigger()) continue;
      const Transform* t = &c->transform();
      while (t != nullptr && t->gameObject().GetComponent<RagdollBone>() == nullptr) t = t->parent();
      if (t == nullptr) continue;
      btRigidBody& body = bodyOf(t->gameObject().GetComponent<Rigidbody>());
      shapes.push_back(ShapeOf(*c));
      Follower f{std::make_unique<btCollisionObject>(), &body, body.getWorldTransform().inverseTimes(PoseOf(*c))};
      f.object->setCollisionShape(shapes.back().get());
      f.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
      f.object->setWorldTransform(PoseOf(*c));
      const int layer = c->gameObject().layer();
      world.addCollisionObject(f.object.get(), static_cast<int>(LayerBit(layer)),
                               static_cast<int>(settings.collisionMatrix.CollisionMask(layer)));
      f.object->forceActivationState(DISABLE_DEACTIVATION);
      triggers.push_back(std::move(f));
    }
  }

  ~RawFall() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& f : triggers) world.removeCollisionObject(f.object.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }

  void Restart() {
    const long before = allocations.load();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody& b = *bodies[i];
      b.setWorldTransform(starts[i]);
      b.setInterpolationWorldTransform(starts[i]);
      b.setLinearVelocity(btVector3(0, 0, kRunSpeed));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.clearForces();
      b.forceActivationState(ACTIVE_TAG);
    }
    Step();
    switchAllocations = allocations.load() - before;
  }
  void Step() {
    for (Follower& f : triggers) f.object->setWorldTransform(f.body->getWorldTransform() * f.local);
    world.stepSimulation(kFrame, 8, kFrame);
  }
  Vector3 Hips() const {
    const btVector3 o = bodies.front()->getWorldTransform().getOrigin();
    return {o.x(), o.y(), o.z()};
  }
};

// ---- The benchmark ------------------------------------------------------------------------------

template <class Scene>
void RagdollFall(benchmark::State& state) {
  Scene scene;
  scene.Restart();
  const Vector3 start = scene.Hips();
  for (int fall = 0; fall < 3; ++fall) {  // every buffer has grown
    for (int i = 0; i < kFallFrames; ++i) scene.Step();
    scene.Restart();
  }
  long measured = 0;
  long switches = 0;
  int falls = 0;
  double travel = 0.0;  // of the hips along the track, over a fall
  int frame = 0;
  for (auto _ : state) {
    const long before = allocations.load();
    scene.Step();
    measured += allocations.load() - before;
    if (++frame == kFallFrames) {
      state.PauseTiming();
      travel += scene.Hips().z - start.z;
      ++falls;
      frame = 0;
      scene.Restart();
      switches += scene.switchAllocations;
      state.ResumeTiming();
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(measured) / frames;
  state.counters["switch_allocs"] = falls > 0 ? static_cast<double>(switches) / falls : 0.0;
  state.counters["hips_travel_m"] = falls > 0 ? travel / falls : 0.0;
  // Thrown forward at 8 m/s, the pieces tumble and slide several metres before they come to rest.
  if (falls > 0 && travel / falls < 2.0) state.SkipWithError("the ragdoll did not fall and slide along the track");
}

void BM_RagdollFall_Bullet(benchmark::State& state) { RagdollFall<RawFall>(state); }
void BM_RagdollFall_PhysicsWorld(benchmark::State& state) { RagdollFall<OurFall>(state); }

BENCHMARK(BM_RagdollFall_Bullet)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_RagdollFall_PhysicsWorld)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5);

}  // namespace
}  // namespace orvane::bench
