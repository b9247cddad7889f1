#pragma once
// Orvane::Application::Entities::Entity and Element — the game's entity bases.
//
// Entity is the common base of the game's entities; Element is the base of everything that
// belongs to one level run: the blocks and the path builder, triggers, obstacles, particles and
// the character. Element is the category the reset clears: the pools of Element templates are
// cleared and every Element instance made from a template is destroyed (ElementsManager).

#include "framework/entities/Node.h"

namespace Orvane::Application::Entities {

class Entity : public Orvane::Entities::Node {
 public:
  ~Entity() override;
};

class Element : public Entity {
 public:
  ~Element() override;
};

}  // namespace Orvane::Application::Entities
