/*
 * Turns a field missing from a template into an immediate error that says where to look.
 */
#include "game/flow/RequiredField.h"

#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Orvane::Application {

void RequireField(const engine::Component& owner, std::string_view type, bool set, std::string_view field) {
  if (set) return;
  // The string views are copied into strings because the message is joined with +.
  throw std::logic_error(std::string(type) + " \"" + owner.gameObject().name() + "\": its field " + std::string(field) +
                         " is not set in the template");
}

}  // namespace Orvane::Application
