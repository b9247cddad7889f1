#pragma once
// The level world's component types, for Templates::AddComponentTypes.

namespace engine {
class ComponentRegistry;
}

namespace Orvane::Application {

void RegisterWorldComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane::Application
