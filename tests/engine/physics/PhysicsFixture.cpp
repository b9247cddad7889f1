/*
 * Builds the small scenes the physics tests share and advances them. Objects start in Object, and
 * the other builders add a collider, plus a Rigidbody where the body should move; without one it
 * is static. Frames runs the world's frame before the physics step, so changes made in a frame are
 * there for the step that follows.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <cstring>

namespace physics_test {

PhysicsTest::PhysicsTest(const PhysicsSettings& settings) : physics(std::make_unique<PhysicsWorld>(world, settings)) {}

void PhysicsTest::Frames(int count, float seconds) {
  for (int i = 0; i < count; ++i) {
    world.RunFrame(seconds);
    physics->Step(seconds);
  }
}

GameObject& PhysicsTest::Object(const std::string& name, const Vector3& position, Transform* parent) {
  GameObject& o = world.CreateObject(name, parent);
  o.transform().SetPosition(position);
  return o;
}

GameObject& PhysicsTest::Ground(float top, const Vector3& size, const std::string& name) {
  // The box is centred on its object, so it is lowered by half its height: top 0 with height 0.2
  // puts the centre at -0.1.
  GameObject& o = Object(name, {0, top - size.y * 0.5f, 0});
  o.AddComponent<BoxCollider>(size);
  return o;
}

GameObject& PhysicsTest::Box(const std::string& name, const Vector3& position, const Vector3& size, float mass) {
  GameObject& o = Object(name, position);
  o.AddComponent<Rigidbody>().SetMass(mass);
  o.AddComponent<BoxCollider>(size);
  return o;
}

GameObject& PhysicsTest::Sphere(const std::string& name, const Vector3& position, float radius, float mass) {
  GameObject& o = Object(name, position);
  o.AddComponent<Rigidbody>().SetMass(mass);
  o.AddComponent<SphereCollider>(radius);
  return o;
}

GameObject& PhysicsTest::TriggerBox(const std::string& name, const Vector3& position, const Vector3& size) {
  GameObject& o = Object(name, position);
  o.AddComponent<BoxCollider>(size).SetTrigger(true);
  return o;
}

// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals a NaN with the same bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vector3& a, const Vector3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(const Quaternion& a, const Quaternion& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

}  // namespace physics_test
