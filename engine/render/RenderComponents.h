#pragma once
// Registers the render components for templates: "Camera", "Light", "MeshFilter",
// "MeshRenderer", "ParticleSystem" and "TrailRenderer". Their field lists are the classes' own
// VisitFields (RenderComponents.cpp); asset and enum field kinds are in RenderFields.h.

namespace engine {

class ComponentRegistry;

/// Adds the render components to `registry`.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
