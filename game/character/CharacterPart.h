#pragma once
// Orvane::Application::Entities::CharacterPart and CharacterFoot — the small components on the
// character's sub-objects.
//
// A CharacterPart is a body part with its own collider: its contacts reach the character as if
// the main collider had made them, with the part's collider named. A CharacterFoot has a trigger
// volume; each time ground (layer "Ground") enters it while the owner runs, it reports a
// footstep (Character::PlayFootstepEffect).

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "game/entities/Entity.h"

namespace engine {
class Collider;
class FieldVisitor;
}  // namespace engine

namespace Orvane::Application::Entities {

class Character;

class CharacterPart : public Entity, public engine::ContactListener {
 public:
  Character* character = nullptr;
  engine::Collider* collider = nullptr;

  static void VisitFields(engine::FieldVisitor& visitor, CharacterPart& part) { Node::VisitFields(visitor, part); }

  virtual void Init(Character& owner) { character = &owner; }
  virtual void OnReset() {}

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  /// Takes the collider; the owner is the first Character on the part's ancestors.
  void Awake() override;
};

class CharacterFoot : public engine::Component, public engine::ContactListener {
 public:
  Character* owner = nullptr;

  static void VisitFields(engine::FieldVisitor& /*visitor*/, CharacterFoot& /*foot*/) {}

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void Awake() override;
  bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace Orvane::Application::Entities
