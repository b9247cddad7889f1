/*
 * Runs one crowded physics scene twice from scratch and requires both runs to agree to the last
 * bit. RunScene builds its own worlds, drives them for a number of frames and returns a Snapshot
 * of the final poses and velocities plus the contact log. The log fills during the run through Log
 * components that share a pointer to the Snapshot's vector, so a change in callback order shows up
 * even when the final poses agree.
 */
#include <cmath>
#include <string>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/Ragdoll.h"

namespace physics_test {
namespace {

// The first three vectors run in parallel: index i is the same body in each, ragdoll pieces first
// and then the heap. The floor, sweeper and zone have no entry there.
struct Snapshot {
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;
  std::vector<Vector3> velocities;
  std::vector<std::string> contacts;
};

// Hears every contact of its object, in delivery order, into a shared log.
struct Log : Component, ContactListener {
  std::vector<std::string>* out = nullptr;
  // Builds entries such as "heap3+floor", listener first. It dereferences out unchecked, so out
  // must be set before a step can deliver a contact.
  void Note(const char* what, const Collider& other) { out->push_back(gameObject().name() + what + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override { Note("+", c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("-", c.collider); }
  void OnTriggerEnter(Collider& other) override { Note(">", other); }
  void OnTriggerExit(Collider& other) override { Note("<", other); }
};

// A wavy mesh floor, a ragdoll, a heap of boxes and spheres, a kinematic sweeper and a trigger.
Snapshot RunScene(int frames) {
  World world;
  PhysicsWorld physics(world);
  Snapshot s;
  std::vector<GameObject*> bodies;

  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  const int n = 20;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      vertices.push_back({static_cast<float>(x - n / 2), 0.2f * std::sin(0.7f * static_cast<float>(x + z)),
                          static_cast<float>(z - n / 2)});
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const auto i = static_cast<std::uint32_t>(z * (n + 1) + x);
      const auto row = static_cast<std::uint32_t>(n + 1);
      // Two triangles per cell, both wound so that their normals point up. A row holds 21
      // vertices, so cell (0, 0) gives 0, 21, 1 and 1, 21, 22.
      indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
  }
  world.CreateObject("floor").AddComponent<MeshCollider>(std::move(vertices), std::move(indices));

  Ragdoll ragdoll = MakeRagdoll(world, {0, 2, 0});
  for (GameObject* p : ragdoll.pieces) bodies.push_back(p);
  for (int i = 0; i < 12; ++i) {
    GameObject& o = world.CreateObject("heap" + std::to_string(i));
    // Three x columns 0.3 apart and a 0.9 rise per body make the pieces land on each other in
    // turn: body 4 starts at (-2.7, 4.6, 2).
    o.transform().SetPosition({-3.0f + 0.3f * static_cast<float>(i % 3), 1.0f + 0.9f * static_cast<float>(i), 2.0f});
    o.transform().SetEulerAngles({7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0});
    o.AddComponent<Rigidbody>().SetMass(1.0f + 0.25f * static_cast<float>(i));
    if (i % 2 == 0) {
      o.AddComponent<BoxCollider>(Vector3{0.8f, 0.6f, 0.7f});
    } else {
      o.AddComponent<SphereCollider>(0.35f);
    }
    o.AddComponent<Log>().out = &s.contacts;
    bodies.push_back(&o);
  }
  GameObject& sweeper = world.CreateObject("sweeper");
  sweeper.transform().SetPosition({-6, 0.5f, 2});
  sweeper.AddComponent<Rigidbody>().SetKinematic(true);
  sweeper.AddComponent<BoxCollider>(Vector3{0.5f, 1, 3});
  GameObject& zone = world.CreateObject("zone");
  zone.transform().SetPosition({0, 0.5f, 2});
  zone.AddComponent<BoxCollider>(Vector3{2, 1, 2}).SetTrigger(true);
  zone.AddComponent<Log>().out = &s.contacts;

  for (int f = 0; f < frames; ++f) {
    // Moves before the step. The leading face is at -5.75 + 0.05f, so it reaches the heap's first
    // column, x = -3, at frame 55.
    sweeper.transform().SetPosition({-6.0f + 0.05f * static_cast<float>(f), 0.5f, 2});
    // A frame time with jitter, the same in both runs.
    const float dt = 1.0f / 60.0f + 0.002f * std::sin(static_cast<float>(f));
    world.RunFrame(dt);
    physics.Step(dt);
  }
  for (GameObject* o : bodies) {
    s.positions.push_back(o->transform().position());
    s.rotations.push_back(o->transform().rotation());
    s.velocities.push_back(o->GetComponent<Rigidbody>()->velocity());
  }
  return s;
}

TEST(Determinism, TheSameSceneGivesBitIdenticalResults) {
  const Snapshot first = RunScene(300);
  const Snapshot second = RunScene(300);
  ASSERT_EQ(first.positions.size(), second.positions.size());
  for (std::size_t i = 0; i < first.positions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SameBits(first.positions[i], second.positions[i]));
    EXPECT_TRUE(SameBits(first.rotations[i], second.rotations[i]));
    EXPECT_TRUE(SameBits(first.velocities[i], second.velocities[i]));
  }
  EXPECT_EQ(first.contacts, second.contacts);
  // Two empty logs would also compare equal, so this keeps the test from passing without contacts.
  EXPECT_GT(first.contacts.size(), 10u) << "the scene really interacts";
}

}  // namespace
}  // namespace physics_test
