/*
 * Anchors the entity bases' destructors here and gives Interactable a default reaction that does
 * nothing.
 */
#include "game/entities/Entity.h"

#include "game/entities/Interactable.h"

namespace Orvane::Application::Entities {

Entity::~Entity() = default;
Element::~Element() = default;
Interactable::~Interactable() = default;

void Interactable::OnInteractionWithCharacter(Character& /*character*/) {}

}  // namespace Orvane::Application::Entities
