#pragma once
// Orvane::Application::RequireField — the check that a screen or panel's template set a field the
// code needs, with an error naming the object, the type and the field.

#include <string_view>

namespace engine {
class Component;
}  // namespace engine

namespace Orvane::Application {

/// Nothing when `set`; otherwise std::logic_error: `type` "name": its field `field` is not set in
/// the template.
void RequireField(const engine::Component& owner, std::string_view type, bool set, std::string_view field);

}  // namespace Orvane::Application
