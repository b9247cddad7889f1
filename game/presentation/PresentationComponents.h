#pragma once
// The game's presentation entities as templates name them:
//
//   components:
//     - Orvane.Application.Entities.SchemeWaterColor: {waterPlane: WaterPlane}
//     - Orvane.Application.CameraGroundPlane: {targetMF: WaterPlane, yLevel: -0.5}
//
// Add them once at load: Templates::AddComponentTypes(&Application::RegisterPresentationComponents).

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace Orvane::Application {

/// Adds CameraGroundPlane, SchemeLightColor and SchemeWaterColor to `registry`.
void RegisterPresentationComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane::Application
