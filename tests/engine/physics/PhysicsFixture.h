#pragma once
// A world with its physics, stepped frame by frame, and a listener that records every contact
// callback it hears.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

/// One heard callback: "CollisionEnter", "CollisionStay", "CollisionExit", "TriggerEnter",
/// "TriggerExit", with the other collider's object name and, for collisions, the details.
struct Heard {
  std::string what;
  std::string other;
  std::string self;  // the object name of our collider (collisions only)
  Vector3 normal;    // of the first contact point (collisions only)
  Vector3 relativeVelocity;
  std::size_t points = 0;
};

class ContactRecorder : public Component, public ContactListener {
 public:
  std::vector<Heard> heard;

  int Count(const std::string& what, const std::string& other = "") const {
    int n = 0;
    for (const Heard& h : heard)
      if (h.what == what && (other.empty() || h.other == other)) ++n;
    return n;
  }
  /// The callbacks heard, without the Stays, as "What:other".
  std::vector<std::string> Sequence() const {
    std::vector<std::string> s;
    for (const Heard& h : heard)
      if (h.what != "CollisionStay") s.push_back(h.what + ":" + h.other);
    return s;
  }

  void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", other); }
  void OnTriggerExit(Collider& other) override { Record("TriggerExit", other); }

 protected:
  bool ReceivesFrameCalls() const override { return false; }

 private:
  void Record(const char* what, const Collider& other) {
    Heard h;
    h.what = what;
    h.other = other.gameObject().name();
    heard.push_back(h);
  }
  void Record(const char* what, const Collision& c) {
    Heard h;
    h.what = what;
    h.other = c.gameObject().name();
    h.self = c.thisCollider.gameObject().name();
    h.relativeVelocity = c.relativeVelocity;
    h.points = c.contacts.size();
    if (!c.contacts.empty()) h.normal = c.contacts[0].normal;
    heard.push_back(h);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit PhysicsTest(const PhysicsSettings& settings = {});

  /// Runs `count` frames of 1/60 s: the world's frame, then one physics step.
  void Frames(int count, float seconds = kFrame);

  GameObject& Object(const std::string& name, const Vector3& position = {}, Transform* parent = nullptr);
  /// A static box whose top face is at `top`, centred on x/z = 0.
  GameObject& Ground(float top = 0.0f, const Vector3& size = {20, 1, 20}, const std::string& name = "ground");
  GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size, float mass = 1.0f);
  GameObject& Sphere(const std::string& name, const Vector3& position, float radius, float mass = 1.0f);
  /// A static trigger box.
  GameObject& TriggerBox(const std::string& name, const Vector3& position, const Vector3& size);

  Rigidbody& Body(GameObject& o) { return *o.GetComponent<Rigidbody>(); }
  ContactRecorder& Record(GameObject& o) { return o.AddComponent<ContactRecorder>(); }

  World world;
  std::unique_ptr<PhysicsWorld> physics;
};

/// Bit-for-bit equality of floats, for determinism checks.
bool SameBits(float a, float b);
bool SameBits(const Vector3& a, const Vector3& b);
bool SameBits(const Quaternion& a, const Quaternion& b);

}  // namespace physics_test
