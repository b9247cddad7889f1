#pragma once
// Orvane::Application::Entities::Interactable — an element the character reacts to when it
// touches it (colour items and gates, obstacles, springboards, the finish, lose zones), and
// ITriggerStay, for triggers that act again while a contact lasts.
//
// On a new contact the character first calls the trigger's OnInteractionWithCharacter (the
// trigger's own reaction), then its own handler for the trigger's type.

#include "game/entities/Entity.h"

namespace Orvane::Application::Entities {

class Character;

class Interactable : public Element {
 public:
  ~Interactable() override;
  /// The trigger's own reaction to a contact with `character`; nothing here.
  virtual void OnInteractionWithCharacter(Character& character);
};

/// A trigger that may act again while the character stays in contact with it.
class ITriggerStay {
 public:
  virtual ~ITriggerStay() = default;
  /// Whether the trigger may act again now.
  virtual bool IsInteractionAwailable() = 0;
};

}  // namespace Orvane::Application::Entities
