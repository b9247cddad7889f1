#pragma once
// The game's screens and panels as templates name them (dotted, as the framework's entities):
//
//   components:
//     - Orvane.Application.Screens.Fade: {orderInParent: 100, background: Background, stayTime: 0.1}
//
// Add them once at load: Templates::AddComponentTypes(&Application::RegisterFlowComponents).

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace Orvane::Application {

/// Adds Preloader, Menu, Game, Finish, Fade and the Currency panel to `registry`.
void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane::Application
