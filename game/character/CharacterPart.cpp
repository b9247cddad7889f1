/*
 * Forwards contacts from the character's sub-objects to the Character found above them. A body
 * part passes on each collision and trigger event together with its own collider, while a foot
 * turns ground contact into a footstep. Both look the owner up in Awake, and without one their
 * events are dropped.
 */
#include "game/character/CharacterPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/character/Character.h"

namespace Orvane::Application::Entities {
namespace {

Character* FindOwner(const engine::Transform& start) {
  // The search begins at the object itself, so a part on the same object as the Character finds it
  // too.
  for (const engine::Transform* t = &start; t != nullptr; t = t->parent()) {
    if (Character* found = t->gameObject().GetComponent<Character>()) return found;
  }
  return nullptr;
}

}  // namespace

void CharacterPart::Awake() {
  Entity::Awake();
  collider = gameObject().GetComponentInChildren<engine::Collider>(true);
  // An owner already given through Init is kept.
  if (character == nullptr) character = FindOwner(transform());
}

void CharacterPart::OnCollisionEnter(const engine::Collision& collision) {
  if (character != nullptr) character->OnCollisionEnterAll(collision, collider);
}

void CharacterPart::OnCollisionExit(const engine::Collision& collision) {
  if (character != nullptr) character->OnCollisionExitAll(collision, collider);
}

void CharacterPart::OnTriggerEnter(engine::Collider& other) {
  if (character != nullptr) character->OnTriggerEnterAll(other, collider);
}

void CharacterPart::OnTriggerExit(engine::Collider& other) {
  if (character != nullptr) character->OnTriggerExitAll(other, collider);
}

void CharacterFoot::Awake() { owner = FindOwner(transform()); }

void CharacterFoot::OnTriggerEnter(engine::Collider& other) {
  const int ground = engine::Layers::NameToLayer("Ground");
  if (owner == nullptr || !owner->IsMovingInGame()) return;
  if (ground >= 0 && other.gameObject().layer() == ground) owner->PlayFootstepEffect();
}

}  // namespace Orvane::Application::Entities
