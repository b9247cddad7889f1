#pragma once
// engine::ContactListener — mix into a Component to hear about contacts:
//
//   class Spike : public engine::Component, public engine::ContactListener {
//     void OnTriggerEnter(engine::Collider& other) override { ... }
//   };
//
// A listener hears the contacts of the colliders on its own scene object and, when its object
// carries a Rigidbody, of every collider of that body (child colliders included).
//
// Delivery: after each PhysicsWorld::Step, on the calling thread, ordered by the creation ids
// of the two colliders. Every contact gets exactly one Enter and one Exit; Stay comes once per
// Step in between (not while both bodies sleep). A collider that leaves the physics world
// (disabled, its object deactivated or destroyed, its body removed) ends its contacts at once:
// the Exits run inside the call that removed it (after the current callback when that call was
// itself made from a contact callback). Components being destroyed hear nothing. References
// passed in are valid only during the call.

namespace engine {

class Collider;
struct Collision;

class ContactListener {
 public:
  virtual ~ContactListener() = default;

  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
