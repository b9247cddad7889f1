// One physics step of a level-sized scene through engine::PhysicsWorld, against the same scene
// built and stepped straight in Bullet in the same process:
//   - a 5,000-triangle static ground mesh (10 m wide, 200 m long, gently waved);
//   - 300 static trigger boxes along it (in ten level blocks);
//   - one dynamic capsule running along the track at 8 m/s, its velocity set every frame, its
//     rotation locked, a contact listener on it (it crosses triggers all the time);
//   - a five-piece ragdoll joined by cone-twist joints, lying asleep on the ground.
// Also the queries a runner makes each frame (grounding sphere cast, a ray, an overlap), and a
// step with the game's runner falling apart into its ragdoll (RagdollFallBench.cpp).
// Heap allocations per step are counted through operator new and Bullet's allocator hook.
// The last lines print the ratio and the goals.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"
#include "bench/physics/LevelGround.h"

namespace {
using orvane::bench::allocations;

// Bullet's own allocator hook counts into the same counter.
void* CountedBulletAlloc(std::size_t size) {
  // Only the total matters, so relaxed order is enough. The block comes from malloc, not operator
  // new, so it isn't counted a second time there.
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
// Must stay the partner of the malloc in CountedBulletAlloc, as Bullet hands back the pointers it
// got from there.
void BulletFree(void* p) { std::free(p); }
}  // namespace

namespace {

using namespace engine;

using orvane::bench::Bt;
using orvane::bench::GroundMesh;
using orvane::bench::RawGroundShape;
using orvane::bench::kBlocks;
using orvane::bench::kFrame;
using orvane::bench::kTriggers;
using orvane::bench::TriggerPosition;

constexpr float kRunSpeed = 8.0f;
// Just past the last trigger and short of the mesh's edge: trigger 299 is centred at 5 + 0.6 × 299
// = 184.4 m, so its far face is at 184.9 m, and the ground ends at 190 m.
constexpr float kTrackEnd = 185.0f;
// Ten simulated seconds at 60 steps a second, for the runner to land and the ragdoll to come to
// rest.
constexpr int kSettleSteps = 600;

// The capsule is 2 m tall, so its lowest point starts 0.2 m above the ground's height of 0 at the
// origin.
const Vector3 kCapsuleStart{0, 1.2f, 0};
// Beside the runner's lane (x = 0), behind its start and before the first trigger (z = 5), so that
// the passing runner leaves the ragdoll asleep.
const Vector3 kRagdollAt{3.5f, 1.3f, -5};

// One ragdoll part, described once so that both scenes build the same body. The offset is from
// kRagdollAt.
struct Piece {
  const char* name;
  Vector3 offset;
  float mass;
  int shape;  // 0 box, 1 sphere, 2 capsule
  // Read according to shape: a box's full extents, a sphere's radius in x, a capsule's radius in x
  // and its whole height, caps included, in y.
  Vector3 size;
};
// The order matters: kLinks refers to these parts by index.
const Piece kPieces[5] = {
    {"pelvis", {0, 0, 0}, 3.0f, 0, {0.35f, 0.2f, 0.2f}},
    {"chest", {0, 0.35f, 0}, 4.0f, 0, {0.4f, 0.45f, 0.22f}},
    {"head", {0, 0.7f, 0}, 1.0f, 1, {0.12f, 0, 0}},
    {"leftLeg", {-0.1f, -0.5f, 0}, 2.0f, 2, {0.08f, 0.8f, 0}},
    {"rightLeg", {0.1f, -0.5f, 0}, 2.0f, 2, {0.08f, 0.8f, 0}},
};
struct Link {
  int piece, parent;
  // Both anchors give the same world point in the starting pose, so a joint begins with no error
  // to pull in. For the chest, 0.35 - 0.22 = 0.13 above the pelvis, which is its parentAnchor.
  Vector3 anchor;        // in the piece
  Vector3 parentAnchor;  // in the parent
  // Degrees; RawScene turns them into radians itself.
  float swing1, swing2;
};
const Link kLinks[4] = {
    {1, 0, {0, -0.22f, 0}, {0, 0.13f, 0}, 30, 20},
    {2, 1, {0, -0.12f, 0}, {0, 0.23f, 0}, 30, 30},
    {3, 0, {0, 0.4f, 0}, {-0.1f, -0.1f, 0}, 60, 20},
    {4, 0, {0, 0.4f, 0}, {0.1f, -0.1f, 0}, 60, 20},
};

// ---- Through our layer ------------------------------------------------------------------------

struct Counter : Component, ContactListener {
  // The callbacks just raise this number, so a step includes the delivery of events without the
  // listener adding allocations of its own.
  long events = 0;
  void OnCollisionEnter(const Collision&) override { ++events; }
  void OnCollisionStay(const Collision&) override { ++events; }
  void OnCollisionExit(const Collision&) override { ++events; }
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
};

struct OurScene {
  World world;
  // Declared after the world it is built on, so it is also destroyed before it.
  PhysicsWorld physics{world};
  GameObject* runner = nullptr;
  Rigidbody* runnerBody = nullptr;
  std::vector<Rigidbody*> ragdoll;

  OurScene() {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    GroundMesh(vertices, indices);
    world.CreateObject("ground").AddComponent<MeshCollider>(std::move(vertices), std::move(indices));

    for (int b = 0; b < kBlocks; ++b) {
      GameObject& block = world.CreateObject("block" + std::to_string(b));
      // Block b takes 300 / 10 = 30 triggers: block 3 has 90 to 119. kTriggers must stay a
      // multiple of kBlocks, or the last ones would be left out here but not in RawScene.
      for (int i = b * (kTriggers / kBlocks); i < (b + 1) * (kTriggers / kBlocks); ++i) {
        GameObject& t = world.CreateObject("trigger" + std::to_string(i), &block.transform());
        t.transform().SetPosition(TriggerPosition(i));
        t.AddComponent<BoxCollider>(Vector3{1, 1, 1}).SetTrigger(true);
      }
    }

    runner = &world.CreateObject("runner");
    runner->transform().SetPosition(kCapsuleStart);
    runnerBody = &runner->AddComponent<Rigidbody>();
    runnerBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Radius and whole height; RawScene's capsule of the same size is given as 0.5 and 1.0, since
    // Bullet leaves the caps out of the height.
    runner->AddComponent<CapsuleCollider>(0.5f, 2.0f);
    runner->AddComponent<Counter>();

    std::vector<GameObject*> pieces;
    for (const Piece& p : kPieces) {
      GameObject& o = world.CreateObject(p.name);
      o.transform().SetPosition(kRagdollAt + p.offset);
      Rigidbody& body = o.AddComponent<Rigidbody>();
      body.SetMass(p.mass);
      if (p.shape == 0) o.AddComponent<BoxCollider>(p.size);
      if (p.shape == 1) o.AddComponent<SphereCollider>(p.size.x);
      if (p.shape == 2) o.AddComponent<CapsuleCollider>(p.size.x, p.size.y);
      pieces.push_back(&o);
      ragdoll.push_back(&body);
    }
    // A second pass, after all the pieces exist, because a joint needs its parent's body.
    for (const Link& l : kLinks) {
      auto& j = pieces[static_cast<std::size_t>(l.piece)]->AddComponent<CharacterJoint>();
      j.SetAxis(Vector3::Up());
      j.SetSwingAxis(Vector3::Right());
      j.SetTwistLimits(-20, 20);
      j.SetSwingLimits(l.swing1, l.swing2);
      j.SetAnchor(l.anchor);
      j.SetConnectedBody(ragdoll[static_cast<std::size_t>(l.parent)]);
    }
    // Settling belongs to the construction, which runs before the benchmark loop starts its clock.
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }

  void Step() {
    // The vertical speed is carried over so that gravity and the ground still act on the runner;
    // the sideways speed is cleared to hold it in its lane.
    const Vector3 v = runnerBody->velocity();
    runnerBody->SetVelocity({0, v.y, kRunSpeed});
    physics.Step(kFrame);
    if (runner->transform().position().z > kTrackEnd) runner->transform().SetPosition(kCapsuleStart);
  }
  bool RagdollAsleep() const {
    for (const Rigidbody* b : ragdoll)
      if (!b->IsSleeping()) return false;
    return true;
  }
};

// ---- Straight in Bullet -------------------------------------------------------------------------

struct RawScene {
  // The order of the members is a rule: the world keeps pointers to the four objects above it, so
  // it is built after them and destroyed before them.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  // These arrays and meshArray stand before shapes because the ground shape reads them in place;
  // members are destroyed in reverse, so the shape goes first.
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // Likewise before the objects and bodies that point to the shapes.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  btRigidBody* runner = nullptr;

  void AddStatic(btCollisionShape* shape, const btVector3& at, int flags) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    // Static objects are masked from one another, so the ground and the 300 triggers form no pairs
    // among themselves.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // A static object marked asleep counts as inactive, so with setForceUpdateAllAabbs(false) the
    // world doesn't recompute its bounds at each step.
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  }

  btRigidBody& AddBody(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    // There is no motion state, so the body's own world transform is what Step reads and sets.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    // Bullet scales the spin by (1 - damping)^dt, which makes this a decay of exp(-0.05 t): about
    // 4.9% is lost in a second, whatever the step length.
    body->setDamping(0, 1.0f - std::exp(-0.05f));
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    // The reference stays good as the vector grows, since the vector moves the owning pointers and
    // not the bodies.
    return *bodies.back();
  }

  RawScene() {
    world.setForceUpdateAllAabbs(false);
    shapes.push_back(RawGroundShape(vertices, indices, meshArray));
    AddStatic(shapes.back().get(), btVector3(0, 0, 0), 0);

    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    // One box serves all the triggers; Bullet takes half extents, so 0.5 gives the 1 m cube of
    // OurScene.
    btCollisionShape* triggerBox = shapes.back().get();
    for (int i = 0; i < kTriggers; ++i) {
      // Overlaps are still found, but the solver doesn't push the runner away.
      AddStatic(triggerBox, Bt(TriggerPosition(i)), btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
    // The runner has to be the first body added: RagdollAsleep skips index 0.
    runner = &AddBody(shapes.back().get(), 1.0f, Bt(kCapsuleStart));
    runner->setAngularFactor(btVector3(0, 0, 0));

    std::vector<btRigidBody*> pieces;
    for (const Piece& p : kPieces) {
      if (p.shape == 0) shapes.push_back(std::make_unique<btBoxShape>(Bt(p.size * 0.5f)));
      if (p.shape == 1) shapes.push_back(std::make_unique<btSphereShape>(p.size.x));
      // Bullet's height is the cylinder alone: a leg of 0.8 m with radius 0.08 gets 0.8 - 0.16 =
      // 0.64.
      if (p.shape == 2) shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x, p.size.y - 2 * p.size.x));
      pieces.push_back(&AddBody(shapes.back().get(), p.mass, Bt(kRagdollAt + p.offset)));
    }
    // Twist about the spine (up), swing about right, as the engine's CharacterJoint sets it up.
    const btMatrix3x3 basis(0, 1, 0, 1, 0, 0, 0, 0, -1);
    for (const Link& l : kLinks) {
      // The basis' columns are the joint's axes: x points up, y right, and z is their cross
      // product, (0, 0, -1). The pieces start unrotated, so one basis suits both frames.
      const btTransform frameA(basis, Bt(l.anchor));
      const btTransform frameB(basis, Bt(l.parentAnchor));
      auto cone = std::make_unique<btConeTwistConstraint>(*pieces[static_cast<std::size_t>(l.piece)],
                                                          *pieces[static_cast<std::size_t>(l.parent)], frameA, frameB);
      const float deg = SIMD_PI / 180.0f;
      // Bullet's first span is the swing about z and its second the one about y, here the right
      // axis, hence swing2 before swing1. The chest gets 20° about z and 30° about y.
      cone->setLimit(l.swing2 * deg, l.swing1 * deg, 20 * deg);
      // The flag turns off collisions between the two joined pieces, which would otherwise push
      // against the joint.
      world.addConstraint(cone.get(), true);
      constraints.push_back(std::move(cone));
    }
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }

  ~RawScene() {
    // The vectors are destroyed before the world, whose destructor still visits whatever is
    // registered. Everything is therefore taken out first, constraints before the bodies they
    // join.
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }

  void Step() {
    const btVector3 v = runner->getLinearVelocity();
    runner->setLinearVelocity(btVector3(0, v.y(), kRunSpeed));
    // Setting a velocity doesn't wake a sleeping body in Bullet, so this is done explicitly.
    runner->activate(true);
    // The time passed equals the fixed step, so exactly one step is simulated; 8 is just the
    // ceiling on substeps.
    world.stepSimulation(kFrame, 8, kFrame);
    if (runner->getWorldTransform().getOrigin().z() > kTrackEnd) {
      runner->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(kCapsuleStart)));
    }
  }
  bool RagdollAsleep() const {
    // From 1, as bodies[0] is the runner, which Step keeps awake.
    for (std::size_t i = 1; i < bodies.size(); ++i)
      if (bodies[i]->getActivationState() != ISLAND_SLEEPING) return false;
    return true;
  }
};

// ---- Benchmarks -----------------------------------------------------------------------------------

template <class Scene>
void RunSteps(benchmark::State& state) {
  Scene scene;
  // An awake ragdoll adds contacts and joints to solve, and the two scenes would no longer be
  // compared on the same work.
  if (!scene.RagdollAsleep()) {
    state.SkipWithError("the ragdoll did not fall asleep while settling");
    return;
  }
  for (int i = 0; i < 600; ++i) scene.Step();  // a full lap, so that every buffer has grown
  const long before = allocations.load();
  for (auto _ : state) scene.Step();
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  // Checked again at the end, since something during the measured steps could have woken it.
  state.counters["ragdoll_asleep"] = scene.RagdollAsleep() ? 1 : 0;
}

// The queries a runner makes every frame: the grounding sphere cast, a ray ahead, and an
// overlap around it, from a point on the track among the triggers.
struct RawOverlap final : btCollisionWorld::ContactResultCallback {
  int count = 0;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet also reports points that are near but still apart, with a positive distance. The
    // count is of contact points, so one object can add several.
    if (cp.getDistance() <= 0) ++count;
    return 0;
  }
};

void BM_Queries_Bullet(benchmark::State& state) {
  RawScene scene;
  btSphereShape sphere(0.5f);
  btSphereShape probe(1.5f);
  // Never added to the world: contactTest accepts an outside object, and the other queries can't
  // hit it.
  btCollisionObject probeObject;
  probeObject.setCollisionShape(&probe);
  const long before = allocations.load();
  int hits = 0;
  for (auto _ : state) {
    const btVector3 at(0, 1.0f, 50.0f);
    // A new callback each time, because it keeps the closest fraction found so far and would
    // reject farther hits if reused.
    btCollisionWorld::ClosestConvexResultCallback sweep(at, at - btVector3(0, 1, 0));
    scene.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), at),
                                btTransform(btQuaternion::getIdentity(), at - btVector3(0, 1, 0)), sweep);
    // The ends are given twice: the callback works out the hit point from its own copy, so they
    // must match those passed to rayTest.
    btCollisionWorld::ClosestRayResultCallback ray(at, at + btVector3(0, 0, 20));
    scene.world.rayTest(at, at + btVector3(0, 0, 20), ray);
    probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    RawOverlap overlap;
    scene.world.contactTest(&probeObject, overlap);
    hits += (sweep.hasHit() ? 1 : 0) + (ray.hasHit() ? 1 : 0) + overlap.count;
  }
  // Keeps the compiler from dropping queries whose results are otherwise unused.
  benchmark::DoNotOptimize(hits);
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_Queries_PhysicsWorld(benchmark::State& state) {
  OurScene scene;
  std::vector<Collider*> found;
  // Reserved before the count starts, so that the first growth of the list isn't charged to the
  // queries.
  found.reserve(16);
  const long before = allocations.load();
  int hits = 0;
  for (auto _ : state) {
    const Vector3 at{0, 1.0f, 50.0f};
    RaycastHit hit;
    hits += scene.physics.SphereCast(at, 0.5f, Vector3::Down(), hit, 1.0f) ? 1 : 0;
    hits += scene.physics.Raycast(at, Vector3::Forward(), hit, 20.0f) ? 1 : 0;
    // Triggers are asked for explicitly, as contactTest reports them too. Trigger 75, at (-1, 0.6,
    // 50), is one within reach.
    hits += scene.physics.OverlapSphere(at, 1.5f, found, kAllLayers, QueryTriggers::Collide);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// The function names are the keys main looks up, so renaming one loses its summary.
void BM_Step_Bullet(benchmark::State& state) { RunSteps<RawScene>(state); }
void BM_Step_PhysicsWorld(benchmark::State& state) { RunSteps<OurScene>(state); }

BENCHMARK(BM_Step_Bullet)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_Step_PhysicsWorld)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_Queries_Bullet)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_Queries_PhysicsWorld)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(3);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  // Before any Bullet object exists: a block from the default allocator must not end up in
  // BulletFree.
  btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter("allocs_per_step");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.results;
  // Both must have run, as with a filter they may not; indexing a missing name would insert an
  // empty result and make the ratio meaningless.
  auto both = [&r](const char* ours, const char* raw) { return r.count(ours) != 0 && r.count(raw) != 0; };
  if (both("BM_Queries_PhysicsWorld", "BM_Queries_Bullet")) {
    std::printf("\nqueries (sphere cast, ray, overlap): PhysicsWorld %.2f us, Bullet alone %.2f us, ratio %.2fx; "
                "allocations %.2f vs %.2f\n",
                r["BM_Queries_PhysicsWorld"].ns / 1000.0, r["BM_Queries_Bullet"].ns / 1000.0,
                r["BM_Queries_PhysicsWorld"].ns / r["BM_Queries_Bullet"].ns, r["BM_Queries_PhysicsWorld"].allocs,
                r["BM_Queries_Bullet"].allocs);
  }
  if (both("BM_RagdollFall_PhysicsWorld", "BM_RagdollFall_Bullet")) {
    auto& ours = r["BM_RagdollFall_PhysicsWorld"];
    auto& raw = r["BM_RagdollFall_Bullet"];
    std::printf("\none step with the runner's ragdoll falling: PhysicsWorld %.1f us, Bullet alone %.1f us, "
                "ratio %.2fx  (goal <= 1.20x)\n",
                ours.ns / 1000.0, raw.ns / 1000.0, ours.ns / raw.ns);
    std::printf("heap allocations per falling step: PhysicsWorld %.2f, Bullet alone %.2f  (goal 0); at the loss "
                "and its step: %.0f vs %.0f\n",
                ours.allocs, raw.allocs, ours.counters["switch_allocs"], raw.counters["switch_allocs"]);
  }
  // Checked last, so that a run of the queries or the fall alone still prints its own summary and
  // succeeds.
  if (!both("BM_Step_PhysicsWorld", "BM_Step_Bullet")) {
    std::printf("(run both step benchmarks for the level scene's summary)\n");
    return 0;
  }
  // Nanoseconds to microseconds, and once more by 1000 for the millisecond goal: 120,000 ns is 120
  // us, or 0.12 ms.
  const double raw = r["BM_Step_Bullet"].ns / 1000.0;
  const double ours = r["BM_Step_PhysicsWorld"].ns / 1000.0;
  std::printf("\n");
  std::printf("one step of the level scene: PhysicsWorld %.1f us, Bullet alone %.1f us\n", ours, raw);
  std::printf("heap allocations per step: PhysicsWorld %.2f, Bullet alone %.2f  (goal 0)\n",
              r["BM_Step_PhysicsWorld"].allocs, r["BM_Step_Bullet"].allocs);
  std::printf("PhysicsWorld step: %.3f ms  (goal < 0.15 ms)\n", ours / 1000.0);
  std::printf("ratio PhysicsWorld / Bullet alone: %.2fx  (goal <= 1.20x)\n", ours / raw);
  return 0;
}
